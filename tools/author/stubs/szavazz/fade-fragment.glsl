:name "fade"
:param float time
:output vec4 fragColor
SHADER {
  fragColor = vec4(0.0, 0.0, 0.0, smoothstep(${fadeStart}, ${fadeEnd}, time));
}
