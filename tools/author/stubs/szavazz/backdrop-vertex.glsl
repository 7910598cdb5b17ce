:name "sunset vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUV
:output float vFlash
SHADER {
  // The flash as the section starts is the same for every pixel of a frame.
  vFlash = exp(-(time - ${closing}) * 5.0);
  vUV = aTexCoord;
  gl_Position = vec4(aPosition.xy, 0.9999, 1.0);
}
