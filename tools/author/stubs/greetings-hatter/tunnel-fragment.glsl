:name "tunnel"
:param sampler2D coarse
:param sampler2D fine
:input vec2 vQ
:input vec3 vFrame
:input vec2 vPlace
:output vec4 fragColor
SHADER {
  float time = vFrame.z;
  vec2 q = vQ;
  float r = length(q);
  float a = stTurns(q);
  float z = 0.4 / max(r, 0.03) + time * 1.1;
  // The noise's coarse layer (green, at its first mipmap level) and its fine
  // layer (red), each from one texel fetch.
  float n = stGathered(coarse, vec2(a * 2.0 + time * 0.03, z * 0.2), 128);
  float m = stGathered(fine, vec2(a * 4.0, z * 0.5 - time * 0.1), 256);
  vec3 c = mix(stPalette(0.08 + n * 0.45), stCool(0.3 + 0.4 * m), 0.25) * (0.22 + 0.75 * n * m);
  // The 14th power as products: pow() is a logarithm and an exponential.
  float ring = 1.0 - abs(fract(z * 0.5) - 0.5) * 2.0;
  float ring2 = ring * ring;
  float ring4 = ring2 * ring2;
  ring = ring4 * ring4 * ring4 * ring2;
  float beat = vFrame.x;
  // A ring near the rim spans half the screen, so its beat pulse is kept
  // gentle there: a full-strength one would flash the whole frame.
  c += stCool(0.75) * ring * (0.35 + 0.5 * beat * (1.0 - 0.6 * smoothstep(0.6, 1.4, r)));
  c = mix(c, stPalette(0.28) * 0.6, exp(-r * 4.0));
  c *= smoothstep(0.0, 0.25, r) * 0.7 + 0.3;
  c += vec3(1.0, 0.92, 0.85) * vFrame.y * 0.8;
  fragColor = vec4(stFinish(c, vPlace), 1.0);
}
