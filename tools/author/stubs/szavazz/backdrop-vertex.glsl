:name "sunset vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vQ
:output float vFlash
:output vec2 vPlace
:output float vT
:global vec2 gRenderTargetSize
SHADER {
  // The flash as the section starts is the same for every pixel of a frame.
  vFlash = exp(-(time - ${closing}) * 5.0);
  // The pixel's place from the horizon's centre, in screen heights: linear
  // across the screen, so exact per corner.
  vQ = vec2((aTexCoord.x - 0.5) * gRenderTargetSize.x / gRenderTargetSize.y, aTexCoord.y - 0.42);
  // The pixel's place from the screen's centre for stFinish, and the
  // section's time as a varying: cheaper a pixel than a uniform on a
  // software renderer.
  vPlace = aPosition.xy * 0.5;
  vT = time - ${closing};
  gl_Position = vec4(aPosition.xy, 0.9999, 1.0);
}
