:name "tunnel vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vQ
:output vec3 vFrame
:output vec2 vPlace
:global vec2 gRenderTargetSize
SHADER {
  // The same for every pixel of a frame, so worked out per corner: x the
  // pulse on the beat, y the flash as the section starts, z the time (a
  // varying costs a pixel less than a uniform on a software renderer).
  vFrame = vec3(exp(-fract((time - ${greetings}) / ${beat}) * 5.0), exp(-(time - ${greetings}) * 5.0), time);
  vec2 sway = 0.18 * vec2(sin(time * 0.7), cos(time * 0.53));
  // Where the pixel lies around the tunnel's swaying mouth, in units of half
  // the screen's height: linear across the screen, so exact per corner.
  vQ = (aTexCoord - 0.5) * vec2(gRenderTargetSize.x / gRenderTargetSize.y, 1.0) * 2.0 + sway;
  // The pixel's place from the screen's centre, for stFinish.
  vPlace = aPosition.xy * 0.5;
  gl_Position = vec4(aPosition.xy, 0.9999, 1.0);
}
