:name "ground vertex"
:param float sun
:param float time
:input vec3 aPosition
:output vec3 vWorld
:output vec3 vViewPos
:output vec4 vFrame
:output float vFlash
:output float vSun
:output vec3 vClip
:global mat4 gView
:global mat4 gTransformation
SHADER {
  vec4 p = vec4(aPosition + vec3(0.0, -22.0, 0.0), 1.0);
  // What every pixel of a frame shares, worked out per corner: x the drop's
  // fade-in, y where the bar is, z the build-up before the drop, w how far
  // the grid has scrolled; the flash of the drop apart.
  float drop = smoothstep(${drop - 0.05}, ${drop + 0.05}, time);
  vFrame = vec4(drop, fract((time - ${drop}) / ${bar}), smoothstep(0.0, ${drop}, time), time * (0.4 + 1.6 * drop));
  vFlash = exp(-(time - ${drop}) * 4.0) * step(${drop}, time);
  // The sun's rise as a varying: cheaper a pixel than a uniform on a software
  // renderer.
  vSun = sun;
  vWorld = p.xyz;
  vViewPos = (p * gView).xyz;
  gl_Position = p * gTransformation;
  vClip = gl_Position.xyw;
}
