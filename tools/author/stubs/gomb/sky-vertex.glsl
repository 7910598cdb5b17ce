:name "sky vertex"
:param float time
:input vec3 aPosition
:output vec3 vDir
:output float vFlash
:output vec3 vClip
:global mat4 gTransformation
SHADER {
  vDir = aPosition;
  // The flash as the section starts, the same for every pixel of a frame.
  vFlash = exp(-(time - ${spheres}) * 5.0);
  gl_Position = vec4(aPosition, 1.0) * gTransformation;
  vClip = gl_Position.xyw;
}
