:name "fade"
:input float vAlpha
:output vec4 fragColor
SHADER {
  fragColor = vec4(0.0, 0.0, 0.0, vAlpha);
}
