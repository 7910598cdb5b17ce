:name "flying rings"
:input vec3 vNormal
:input vec3 vViewPos
:input vec2 vUV
:input float vIndex
:input float vFlash
:input float vTime
:input vec3 vClip
:output vec4 fragColor
SHADER {
  vec3 base = stPalette(0.35 + 0.1 * mod(vIndex, 4.0));
  vec3 c = stShade(base, vNormal, vViewPos, 0.9, 1.2);
  float dash = step(0.6, fract(vUV.x * 16.0 + vTime * 0.8 + vIndex * 0.37));
  c += dash * stCool(0.85) * 0.8 * (1.0 - smoothstep(0.1, 0.2, abs(vUV.y - 0.5)));
  float fade = smoothstep(-90.0, -50.0, vViewPos.z);
  c = mix(stPalette(0.2) * 0.5, c, fade);
  c += vec3(1.0, 0.92, 0.85) * vFlash * 0.8;
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
