:name "logo plate"
:param float reveal
:input vec3 vNormal
:input vec3 vViewPos
:input vec3 vClip
:output vec4 fragColor
SHADER {
  if (reveal <= 0.0) discard;
  vec3 c = stShade(vec3(0.06, 0.05, 0.14), vNormal, vViewPos, 0.7, 1.6);
  float alpha = 0.82 * smoothstep(0.0, 0.3, reveal);
  fragColor = vec4(stFinish(c, stPlace(vClip)), alpha);
}
