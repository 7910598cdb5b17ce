:name "closing text"
:param float time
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
  float shadow = smoothstep(0.05, 0.5, d) * 0.7;
  vec3 col = vLine < 0.5 ? stPalette(0.85 + 0.15 * vAlong) : (vLine < 1.5 ? stCool(0.85) : stPalette(0.6));
  float sweep = exp(-abs(vAlong - fract((time - ${closing}) * 0.5) * 1.5) * 8.0);
  vec3 c = mix(vec3(0.05, 0.02, 0.1), col + sweep * 0.3, fill);
  float alpha = max(fill, shadow) * vAlpha;
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, stPlace(vClip)), alpha);
}
