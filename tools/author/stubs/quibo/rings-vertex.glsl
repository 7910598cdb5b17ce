:name "rings vertex"
:param float sun
:param float time
:param vec4 shape
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output vec2 vUV
:output float vLayer
:output float vBeat
:output vec2 vFrame
:output vec3 vClip
:global mat4 gView
:global mat4 gTransformation
mat3 rRotX(float a) {
  float c = cos(a);
  float s = sin(a);
  return mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c);
}
mat3 rRotZ(float a) {
  float c = cos(a);
  float s = sin(a);
  return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}
SHADER {
  float i = float(gl_InstanceID);
  float spin = smoothstep(11.0, 14.5, time);
  // The rings spin up over 11..14.5 s: the angle is the integral of a speed
  // that ramps from 0 to 1, so they never whip faster than they settle.
  float u = clamp(time - 11.0, 0.0, 3.5);
  float turned = u * u / 7.0 + max(time - 14.5, 0.0);
  float scale = (1.0 + i * 0.22) * (1.0 + 0.09 * shape.x + 0.1 * shape.z);
  mat3 r = rRotX(turned * (0.35 + 0.2 * i) + spin * i * 1.3) * rRotZ(turned * (0.25 - 0.12 * i));
  vec3 p = r * (aPosition * scale);
  p.y += 0.5 + 1.2 * sin(time * 0.8 + i * 2.0);
  vec4 wp = vec4(p, 1.0);
  vNormal = (vec4(r * aNormal, 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  vUV = aTexCoord;
  vLayer = i + 1.5 * (1.0 - shape.y) + 1.5 * shape.z;
  // The pulse on the beat, the same for every pixel of a frame.
  vBeat = exp(-fract((time - ${drop}) / ${beat}) * 5.0) * step(${drop}, time);
  // The sun's rise and the time as varyings: cheaper a pixel than uniforms on a
  // software renderer.
  vFrame = vec2(sun, time);
  gl_Position = wp * gTransformation;
  vClip = gl_Position.xyw;
}
