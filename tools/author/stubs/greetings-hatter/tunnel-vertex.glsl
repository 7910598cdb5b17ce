:name "tunnel vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vQ
:output vec4 vFrame
:output vec2 vPlace
:output float vTime
:global vec2 gRenderTargetSize
SHADER {
  // The same for every pixel of a frame, so worked out per corner: xy the
  // sway of the tunnel's mouth, z the pulse on the beat, w the flash as the
  // section starts.
  vFrame = vec4(0.18 * vec2(sin(time * 0.7), cos(time * 0.53)), exp(-fract((time - ${greetings}) / ${beat}) * 5.0),
                exp(-(time - ${greetings}) * 5.0));
  // Where the pixel lies around the tunnel's swaying mouth, in units of half
  // the screen's height: linear across the screen, so exact per corner.
  vQ = (aTexCoord - 0.5) * vec2(gRenderTargetSize.x / gRenderTargetSize.y, 1.0) * 2.0 + vFrame.xy;
  // The pixel's place from the screen's centre for stFinish, and the time as
  // a varying: cheaper a pixel than a uniform on a software renderer.
  vPlace = aPosition.xy * 0.5;
  vTime = time;
  gl_Position = vec4(aPosition.xy, 0.9999, 1.0);
}
