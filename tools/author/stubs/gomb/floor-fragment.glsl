:name "floor"
:input vec3 vWorld
:input vec3 vViewPos
:input vec3 vEye
:input vec3 vFrame
:input vec3 vClip
:output vec4 fragColor
SHADER {
  vec2 g = vWorld.xz / 5.0;
  vec2 gd = abs(fract(g - 0.5) - 0.5) / fwidth(g);
  float line = 1.0 - min(min(gd.x, gd.y), 1.0);
  float r = length(vWorld.xz);
  float beat = vFrame.x;
  float pulse = exp(-abs(r - vFrame.y) * 0.2);
  vec3 c = vec3(0.035, 0.025, 0.08) + line * mix(stCool(0.7), stPalette(0.5), pulse) * (0.45 + 0.4 * beat);
  c += stPalette(0.4) * exp(-r * 0.12) * 0.35;
  // The floor melts into the sky behind it well before its edge, so the
  // horizon is the sky's, not the end of a square.
  float dist = length(vViewPos);
  vec3 behind = gSky(normalize(vWorld - vEye));
  c = mix(c, behind, max(1.0 - exp(-dist * 0.008), smoothstep(230.0, 420.0, dist)));
  c += vec3(1.0, 0.92, 0.85) * vFrame.z * 0.8;
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
