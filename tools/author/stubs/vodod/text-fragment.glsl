:name "logo text"
:param float reveal
:param sampler2D font
:input vec2 vUV
:input float vAppear
:input float vAlong
:input float vLine
:input vec3 vClip
:output vec4 fragColor
SHADER {
  float d = texture(font, vUV).a;
  float w = fwidth(d) * 0.75 + 0.004;
  float fill = stText(d, w);
  float glow = smoothstep(0.15, 0.5, d) * 0.55;
  vec3 col = vLine < 0.5 ? stPalette(0.52 + 0.36 * vAlong) : stCool(0.82);
  float sweep = exp(-abs(vAlong - (reveal - 0.75) * 1.2) * 9.0);
  vec3 c = mix(stPalette(0.42) * glow, col + sweep * 0.7, fill);
  float alpha = max(fill, glow) * vAppear;
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, stPlace(vClip)), alpha);
}
