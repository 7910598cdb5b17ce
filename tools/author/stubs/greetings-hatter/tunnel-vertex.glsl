:name "tunnel vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUV
:output vec4 vFrame
SHADER {
  // The same for every pixel of a frame, so worked out per corner: xy the
  // sway of the tunnel's mouth, z the pulse on the beat, w the flash as the
  // section starts.
  vFrame = vec4(0.18 * vec2(sin(time * 0.7), cos(time * 0.53)), exp(-fract((time - ${greetings}) / ${beat}) * 5.0),
                exp(-(time - ${greetings}) * 5.0));
  vUV = aTexCoord;
  gl_Position = vec4(aPosition.xy, 0.9999, 1.0);
}
