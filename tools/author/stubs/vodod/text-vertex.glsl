:name "logo text vertex"
:param float reveal
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:input vec3 aBinormal
:output vec2 vUV
:output float vAppear
:output float vAlong
:output float vLine
:output vec3 vClip
:global mat4 gTransformation
SHADER {
  float along = aNormal.z;
  float a = clamp((reveal * 1.6 - 0.15 - along * 0.7 - aBinormal.z * 0.2) * 3.0, 0.0, 1.0);
  vec3 centre = vec3(aNormal.xy, 0.0);
  float e = 1.0 - a;
  vec3 p = centre + (aPosition - centre) * (0.4 + 0.6 * a);
  p.y += e * e * 12.0;
  p.z += e * 10.0;
  vUV = aTexCoord;
  vAppear = a;
  vAlong = along;
  vLine = aBinormal.z;
  gl_Position = vec4(p, 1.0) * gTransformation;
  vClip = gl_Position.xyw;
}
