:name "sky"
:param float time
:input vec3 vDir
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec3 c = gSky(normalize(vDir)) + vec3(1.0, 0.92, 0.85) * exp(-(time - ${spheres}) * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
