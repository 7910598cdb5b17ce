:name "sparks"
:param float sun
:input vec2 vUV
:input float vGlow
:output vec4 fragColor
SHADER {
  float d = length(vUV - 0.5) * 2.0;
  float a = 1.0 - smoothstep(0.0, 1.0, d);
  a = a * a * vGlow;
  if (a < 0.01) discard;
  fragColor = vec4(mix(stCool(0.9), stPalette(0.75), sun) * 1.3, a);
}
