:name "floor vertex"
:input vec3 aPosition
:output vec3 vWorld
:output vec3 vViewPos
:output vec3 vEye
:global mat4 gView
:global mat4 gTransformation
SHADER {
  vec4 p = vec4(aPosition + vec3(0.0, -9.0, 0.0), 1.0);
  vWorld = p.xyz;
  vViewPos = (p * gView).xyz;
  vEye = (vec4(0.0, 0.0, 0.0, 1.0) * inverse(gView)).xyz;
  gl_Position = p * gTransformation;
}
