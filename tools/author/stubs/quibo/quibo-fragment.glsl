:name "quibo"
:input vec3 vViewPos
:input vec2 vBary
:input float vPiece
:input vec3 vFrame
:input vec3 vClip
:output vec4 fragColor
SHADER {
  vec3 n = cross(dFdx(vViewPos), dFdy(vViewPos));
  vec3 base = stPalette(0.30 + 0.32 * vPiece);
  vec3 c = stShade(base, n, vViewPos, 0.9, 1.2);
  float e = min(min(vBary.x, vBary.y), 1.0 - vBary.x - vBary.y);
  float edge = 1.0 - smoothstep(0.015, 0.05 + 2.0 * fwidth(e), e);
  c += edge * stCool(0.85) * (0.6 + 0.8 * vFrame.x);
  c += vFrame.z * 0.3 * stPalette(0.7) * max(n.z, 0.0) / (length(n) + 1e-6);
  c += stCool(0.95) * vFrame.y * 1.2;
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
