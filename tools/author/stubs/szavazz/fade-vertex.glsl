:name "fade vertex"
:param float time
:input vec3 aPosition
:output float vAlpha
SHADER {
  vAlpha = smoothstep(${fadeStart}, ${fadeEnd}, time);
  // Until the fade begins the quad lies beyond the far plane, so no pixel is
  // shaded only to blend in nothing.
  gl_Position = vec4(aPosition.xy, vAlpha > 0.0 ? -0.9999 : 2.0, 1.0);
}
