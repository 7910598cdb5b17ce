:name "header vertex"
:param float ido
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:output vec2 vUV
:output float vAlong
:output vec3 vClip
:global mat4 gTransformation
SHADER {
  float tick = exp(-fract(ido) * 8.0);
  vec3 p = aPosition;
  p.y += tick * 0.8 * sin(aNormal.z * 12.0);
  vUV = aTexCoord;
  vAlong = aNormal.z;
  gl_Position = vec4(p, 1.0) * gTransformation;
  vClip = gl_Position.xyw;
}
