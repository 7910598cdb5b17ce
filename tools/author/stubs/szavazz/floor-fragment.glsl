:name "sunset floor"
:input vec2 vQ
:input float vFlash
:input vec2 vPlace
:input float vT
:output vec4 fragColor
SHADER {
  float t = vT;
  vec2 q = vQ;
  float depth = 0.09 / max(-q.y, 0.002);
  vec2 g = vec2(q.x * depth * 6.0, depth * 6.0 + t * 3.0);
  vec2 gd = abs(fract(g - 0.5) - 0.5) / max(fwidth(g), vec2(1e-4));
  float line = (1.0 - min(min(gd.x, gd.y), 1.0)) * smoothstep(0.0, 0.02, -q.y);
  vec3 c = vec3(0.04, 0.02, 0.09) + line * mix(stCool(0.8), stPalette(0.5), clamp(depth * 0.2, 0.0, 1.0));
  c = mix(c, vec3(0.95, 0.36, 0.38), exp(min(q.y, 0.0) * 30.0) * 0.8);
  c += vec3(1.0, 0.9, 0.8) * vFlash * 0.8;
  fragColor = vec4(stFinish(c, vPlace), 1.0);
}
