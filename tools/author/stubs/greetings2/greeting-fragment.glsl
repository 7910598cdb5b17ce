:name "greeting"
:param float ido
:param sampler2D font
:input vec2 vUV
:input float vAlpha
:input float vAlong
:input float vLine
:input vec3 vClip
:output vec4 fragColor
SHADER {
  float d = texture(font, vUV).a;
  float w = fwidth(d) * 0.75 + 0.004;
  float fill = stText(d, w);
  float outline = stText(d, w) - stText(d - 0.12, w);
  float glow = smoothstep(0.1, 0.5, d) * 0.5;
  float k = fract(ido);
  vec3 col = vLine < 0.5 ? stPalette(0.5 + 0.4 * vAlong) : stCool(0.8);
  col += exp(-abs(vAlong - k * 1.6 + 0.2) * 10.0) * 0.5;
  vec3 c = mix(vec3(0.05, 0.03, 0.12), col, fill) + outline * stPalette(0.95) * 0.35;
  float alpha = max(fill * vAlpha, glow * 1.4 * vAlpha * vAlpha * vAlpha);
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, stPlace(vClip)), alpha);
}
