:name "big sphere vertex"
:param float time
:input vec3 aPosition
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output float vIndex
:output float vFlash
:output vec3 vClip
:global mat4 gView
:global mat4 gTransformation
SHADER {
  float t = time - ${spheres};
  float beat = exp(-fract(t / ${beat}) * 4.0) * step(t, ${greetings - bar - spheres});
  vec3 n = aNormal;
  float wob = sin(n.y * 9.0 + t * 3.0) * sin(n.x * 7.0 - t * 2.0) * (0.25 + 0.5 * beat);
  vec4 wp = vec4(n * (7.0 * (1.0 + 0.06 * beat) + wob), 1.0);
  vNormal = (vec4(n, 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  // The flash as the section starts, the same for every pixel of a frame.
  vFlash = exp(-t * 5.0);
  vIndex = 0.0;
  gl_Position = wp * gTransformation;
  vClip = gl_Position.xyw;
}
