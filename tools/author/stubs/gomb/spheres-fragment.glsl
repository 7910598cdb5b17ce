:name "spheres"
:param float time
:param vec4 accent
:input vec3 vNormal
:input vec3 vViewPos
:input float vIndex
:input float vFlash
:input vec3 vClip
:output vec4 fragColor
SHADER {
  // Two programs from this one stub, the big sphere's and the
  // orbiters', each without the branches of the other.
  const bool big = ${big};
  vec3 n = normalize(vNormal);
  vec3 v = normalize(-vViewPos);
  vec3 base = big ? vec3(0.10, 0.08, 0.16) : stPalette(0.35 + 0.5 * fract(vIndex * 0.618));
  float gloss = big ? 1.0 : 0.6;
  vec3 c = stShade(base, n, vViewPos, gloss, 1.0);
  vec3 r = reflect(-v, n);
  float facing = 1.0 - max(dot(n, v), 0.0);
  float fres = 0.25 + 0.75 * facing * facing;
  c += gSky(r) * fres * (big ? 0.9 : 0.35);
  float stripe = big ? smoothstep(0.85, 1.0, sin(n.y * 30.0 + time * 4.0)) : 0.0;
  c += stripe * accent.rgb * accent.a;
  c = stFog(c, vViewPos, gSky(vec3(0.0, 0.0, -1.0)), 0.004);
  c += vec3(1.0, 0.92, 0.85) * vFlash * 0.8;
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
