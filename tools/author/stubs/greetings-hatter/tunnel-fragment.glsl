:name "tunnel"
:param float time
:param sampler2D noise
:input vec2 vUV
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec2 q = (vUV - 0.5) * vec2(gRenderTargetSize.x / gRenderTargetSize.y, 1.0) * 2.0;
  q += 0.18 * vec2(sin(time * 0.7), cos(time * 0.53));
  float r = length(q);
  float a = atan(q.y, q.x) / 6.2831853;
  float z = 0.4 / max(r, 0.03) + time * 1.1;
  float n = textureLod(noise, vec2(a * 2.0 + time * 0.03, z * 0.2), 1.0).g;
  float m = textureLod(noise, vec2(a * 4.0, z * 0.5 - time * 0.1), 0.0).r;
  vec3 c = mix(stPalette(0.08 + n * 0.45), stCool(0.3 + 0.4 * m), 0.25) * (0.22 + 0.75 * n * m);
  float ring = pow(1.0 - abs(fract(z * 0.5) - 0.5) * 2.0, 14.0);
  float beat = exp(-fract((time - ${greetings}) / ${beat}) * 5.0);
  // A ring near the rim spans half the screen, so its beat pulse is kept
  // gentle there: a full-strength one would flash the whole frame.
  c += stCool(0.75) * ring * (0.35 + 0.5 * beat * (1.0 - 0.6 * smoothstep(0.6, 1.4, r)));
  c = mix(c, stPalette(0.28) * 0.6, exp(-r * 4.0));
  c *= smoothstep(0.0, 0.25, r) * 0.7 + 0.3;
  c += vec3(1.0, 0.92, 0.85) * exp(-(time - ${greetings}) * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
