:name "fade vertex"
:input vec3 aPosition
SHADER {
  gl_Position = vec4(aPosition.xy, -0.9999, 1.0);
}
