:name "sky vertex"
:input vec3 aPosition
:output vec3 vDir
:global mat4 gTransformation
SHADER {
  vDir = aPosition;
  gl_Position = vec4(aPosition, 1.0) * gTransformation;
}
