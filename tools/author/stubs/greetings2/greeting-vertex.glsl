:name "greeting vertex"
:param float ido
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
  float f = ido - aBinormal.x;
  float along = aNormal.z;
  float inT = clamp((f - along * 0.12) / 0.16, 0.0, 1.0);
  // The last name leaves early enough to be gone before the closing cut.
  float leaveAt = aBinormal.x > 14.5 ? 0.70 : 0.90;
  float outT = clamp((f - leaveAt - along * 0.08) / 0.14, 0.0, 1.0);
  float e = 1.0 - inT;
  vec3 p = aPosition;
  p.z -= e * e * 70.0;
  p.x += e * e * (along - 0.5) * 40.0;
  // Leaving letters rush past the viewer, out of the tunnel, spreading
  // sideways away from the header and the counter.
  float h = stHash(ivec2(aBinormal.xy));
  float o = outT * outT;
  p.x += o * (along - 0.5) * 70.0;
  p.y += o * (h - 0.5) * 16.0;
  p.z += o * 38.0;
  p.xy += (aPosition.xy - aNormal.xy) * outT * 0.5;
  vUV = aTexCoord;
  vAlpha = inT * (1.0 - outT) * (1.0 - outT);
  vAlong = along;
  vLine = aBinormal.z;
  vec4 clip = vec4(p, 1.0) * gTransformation;
  gl_Position = (f >= 0.0 && f < 1.15) ? clip : vec4(0.0, 0.0, 2.0, 1.0);
  vClip = gl_Position.xyw;
}
