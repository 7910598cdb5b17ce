:name "fade"
:param float time
:output vec4 fragColor
SHADER {
  fragColor = vec4(0.0, 0.0, 0.0, smoothstep(110.3, 111.7, time));
}
