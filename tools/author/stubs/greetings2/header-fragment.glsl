:name "header"
:param float ido
:param sampler2D font
:input vec2 vUV
:input float vAlong
:input vec3 vClip
:output vec4 fragColor
SHADER {
  float d = texture(font, vUV).a;
  float w = fwidth(d) * 0.75 + 0.004;
  float fill = stText(d, w);
  float tick = exp(-fract(ido) * 8.0);
  vec3 c = mix(stCool(0.7), stPalette(0.9), tick);
  float alpha = fill * (0.75 + 0.25 * tick) * smoothstep(0.0, 0.3, ido) * (1.0 - smoothstep(15.7, 16.0, ido));
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, stPlace(vClip)), alpha);
}
