:name "closing text vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:input vec3 aBinormal
:output vec2 vUV
:output float vAlpha
:output float vAlong
:output float vLine
:output vec3 vClip
:global mat4 gTransformation
SHADER {
  float t = time - ${closing};
  float along = aNormal.z;
  // Everything has landed by 1.3 s, leaving the message to be read before
  // the fade.
  float a = clamp((t - 0.05 - aBinormal.z * 0.3 - along * 0.35) / 0.3, 0.0, 1.0);
  float e = 1.0 - a;
  vec3 p = aPosition;
  p.y += e * e * e * 30.0;
  p.z += e * 12.0;
  p *= 1.0 + 0.015 * t;
  vUV = aTexCoord;
  vAlpha = a;
  vAlong = along;
  vLine = aBinormal.z;
  gl_Position = vec4(p, 1.0) * gTransformation;
  vClip = gl_Position.xyw;
}
