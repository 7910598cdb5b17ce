:name "julia vertex"
:param vec3 orbit
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUV
:output vec4 vTurn
:output vec3 vConstant
:output vec2 vGlint
:output float vAspect
:output float vT
:global vec2 gRenderTargetSize
SHADER {
  // What is the same for every pixel of a frame is worked out here, once a
  // corner, not once a pixel: the view's turn, the constant, the pulses.
  float t = orbit.x - ${fractal};
  float ang = 1.75 + t * orbit.z;
  float rot = t * 0.09;
  // The turn's cosine and sine, the zoom, the flash as the section starts.
  vTurn = vec4(cos(rot), sin(rot), 2.9 * exp(-t * 0.045), exp(-t * 5.0));
  // The fractal's constant, and the pulse on the beat.
  vConstant = vec3(orbit.y * vec2(cos(ang), sin(ang)), exp(-fract(t / ${beat}) * 5.0));
  // The interior's glint turns with time: its cosine and sine.
  vGlint = vec2(cos(t * 1.5), sin(t * 1.5));
  // The screen's aspect and the time as varyings: cheaper a pixel than uniforms
  // on a software renderer.
  vAspect = gRenderTargetSize.x / gRenderTargetSize.y;
  vT = t;
  vUV = aTexCoord;
  gl_Position = vec4(aPosition.xy, 0.5, 1.0);
}
