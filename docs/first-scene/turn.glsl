:name "turn"
:param float spin
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:output vec2 vTexCoord
:output vec3 vNormal
:global float gTime
:global mat4 gTransformation
SHADER {
  // Tipped towards the camera, then turned about Y: spin radians a second.
  float a = gTime * spin;
  mat3 tip = mat3(1.0, 0.0, 0.0, 0.0, cos(1.1), sin(1.1), 0.0, -sin(1.1), cos(1.1));
  mat3 turn = mat3(cos(a), 0.0, -sin(a), 0.0, 1.0, 0.0, sin(a), 0.0, cos(a));
  vec3 p = turn * tip * aPosition;
  vTexCoord = aTexCoord;
  vNormal = turn * tip * aNormal;
  gl_Position = vec4(p, 1.0) * gTransformation;
}
