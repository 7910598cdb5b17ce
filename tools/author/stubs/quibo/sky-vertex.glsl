:name "quibo sky vertex"
:param float sun
:param float time
:input vec3 aPosition
:output vec3 vDir
:output vec4 vSun
:output vec2 vFrame
:output vec3 vClip
:global mat4 gTransformation
SHADER {
  vDir = aPosition;
  // The same for every pixel of a frame, so worked out per corner: the sun's
  // direction, and in w the flash of the drop.
  float elev = mix(-0.25, 0.14, sun);
  vSun = vec4(0.0, sin(elev), -cos(elev), exp(-(time - ${drop}) * 4.0) * step(${drop}, time));
  // The sun's rise and the time as varyings: cheaper a pixel than uniforms on a
  // software renderer.
  vFrame = vec2(sun, time);
  gl_Position = vec4(aPosition, 1.0) * gTransformation;
  vClip = gl_Position.xyw;
}
