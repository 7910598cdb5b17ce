:name "logo plate vertex"
:param float reveal
:input vec3 aPosition
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output vec3 vClip
:global mat4 gView
:global mat4 gTransformation
SHADER {
  float open = smoothstep(0.0, 0.45, reveal);
  vec4 p = vec4(aPosition * vec3(open, 0.2 + 0.8 * open, 1.0), 1.0);
  vNormal = (vec4(aNormal, 0.0) * gView).xyz;
  vViewPos = (p * gView).xyz;
  gl_Position = p * gTransformation;
  vClip = gl_Position.xyw;
}
