:name "orbiters vertex"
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
  float i = float(gl_InstanceID);
  float t = time - ${spheres};
  float beat = exp(-fract(t / ${beat}) * 4.0) * step(t, ${greetings - bar - spheres});
  float k = mod(i, 3.0);
  float j = floor(i / 3.0);
  float dir = k == 1.0 ? -1.0 : 1.0;
  float a = j / 12.0 * 6.2831853 + t * (0.55 - 0.12 * k) * dir + k * 0.7;
  float radius = 13.0 + 5.5 * k;
  float hop = abs(sin((t / 0.75 + j * 0.25 + k * 0.33) * 3.14159265));
  vec3 centre = vec3(cos(a) * radius, -6.5 + k * 1.2 + hop * (2.0 + k), sin(a) * radius);
  vec4 wp = vec4(centre + aNormal * (1.1 + 0.35 * k + 0.25 * beat), 1.0);
  vNormal = (vec4(aNormal, 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  // The flash as the section starts, the same for every pixel of a frame.
  vFlash = exp(-t * 5.0);
  vIndex = i + 1.0;
  gl_Position = wp * gTransformation;
  vClip = gl_Position.xyw;
}
