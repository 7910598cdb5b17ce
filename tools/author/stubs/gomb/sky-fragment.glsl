:name "sky"
:input vec3 vDir
:input float vFlash
:input vec3 vClip
:output vec4 fragColor
SHADER {
  vec3 c = gSky(normalize(vDir)) + vec3(1.0, 0.92, 0.85) * vFlash * 0.8;
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
