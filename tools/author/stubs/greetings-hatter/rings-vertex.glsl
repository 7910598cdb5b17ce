:name "flying rings vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output vec2 vUV
:output float vIndex
:output float vFlash
:output float vTime
:output vec3 vClip
:global mat4 gView
:global mat4 gTransformation
SHADER {
  float i = float(gl_InstanceID);
  float z = 9.0 - mod(i * 8.0 - time * 14.0, 96.0);
  float a = time * (0.4 + 0.1 * mod(i, 3.0)) + i;
  float c = cos(a);
  float s = sin(a);
  mat3 r = mat3(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1.0, 0.0);
  mat3 spin = mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
  vec3 p = spin * (r * aPosition);
  p.xy += 1.2 * vec2(sin(time * 0.7), cos(time * 0.53));
  p.z += z;
  vec4 wp = vec4(p, 1.0);
  vNormal = (vec4(spin * (r * aNormal), 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  vUV = aTexCoord;
  vIndex = i;
  // The flash as the section starts, the same for every pixel of a frame.
  vFlash = exp(-(time - ${greetings}) * 5.0);
  // The time as a varying: cheaper a pixel than a uniform on a software
  // renderer.
  vTime = time;
  gl_Position = wp * gTransformation;
  vClip = gl_Position.xyw;
}
