:name "floor vertex"
:param float time
:input vec3 aPosition
:output vec3 vWorld
:output vec3 vViewPos
:output vec3 vEye
:output vec3 vFrame
:output vec3 vClip
:global mat4 gView
:global mat4 gTransformation
SHADER {
  vec4 p = vec4(aPosition + vec3(0.0, -9.0, 0.0), 1.0);
  // What every pixel of a frame shares, worked out per corner: x the beat's
  // pulse (the music's last bar, ${greetings - bar} s on, has no drums: no
  // pulse either), y the radius of the bar's wave, z the flash as the section
  // starts.
  vFrame = vec3(exp(-fract((time - ${spheres}) / ${beat}) * 4.0) * step(time, ${greetings - bar}),
                fract((time - ${spheres}) / ${bar}) * 90.0, exp(-(time - ${spheres}) * 5.0));
  vWorld = p.xyz;
  vViewPos = (p * gView).xyz;
  vEye = (vec4(0.0, 0.0, 0.0, 1.0) * inverse(gView)).xyz;
  gl_Position = p * gTransformation;
  vClip = gl_Position.xyw;
}
