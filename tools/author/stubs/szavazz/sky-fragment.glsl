:name "sunset sky"
:param vec3 sunDisc
:input vec2 vQ
:input float vFlash
:input vec2 vPlace
:input float vT
:output vec4 fragColor
SHADER {
  float t = vT;
  vec2 q = vQ;
  vec3 sky = mix(vec3(0.95, 0.36, 0.38), vec3(0.10, 0.05, 0.25), pow(clamp(q.y / 0.58, 0.0, 1.0), 0.6));
  vec2 s = q - sunDisc.xy;
  float r = length(s) / sunDisc.z;
  float gap = s.y < 0.0 ? step(fract(s.y * 22.0 + t * 0.6), -s.y * 4.5) : 0.0;
  vec3 sunColor = mix(stPalette(0.42), stPalette(0.88), clamp(s.y / (2.0 * sunDisc.z) + 0.5, 0.0, 1.0));
  sky = mix(sky, sunColor * 1.2, (1.0 - smoothstep(0.98, 1.0, r)) * (1.0 - gap));
  sky += stPalette(0.6) * exp(-max(r - 1.0, 0.0) * 3.0) * 0.25;
  sky += vec3(1.0, 0.9, 0.8) * vFlash * 0.8;
  fragColor = vec4(stFinish(sky, vPlace), 1.0);
}
