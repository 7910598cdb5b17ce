:name "screen quad"
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUV
SHADER {
  vUV = aTexCoord;
  gl_Position = vec4(aPosition.xy, ${depth}, 1.0);
}
