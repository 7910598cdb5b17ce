:name "quibo vertex"
:param vec4 shape
:param float time
:param float sun
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aBinormal
:output vec3 vViewPos
:output vec2 vBary
:output float vPiece
:output vec3 vFrame
:output vec3 vClip
:global mat4 gView
:global mat4 gTransformation
vec3 qShape(vec3 c, vec4 shape, float t) {
  vec3 s = normalize(c);
  vec3 p = mix(s * 1.25, c, shape.y);
  float spike = shape.z;
  float w = sin(s.x * 7.0 + t * 2.0) * sin(s.y * 7.0 - t * 1.3) * sin(s.z * 7.0 + t * 1.7);
  return p * (1.0 + spike * (0.15 + 0.4 * w));
}
mat3 qRotation(float a, float b) {
  float ca = cos(a);
  float sa = sin(a);
  float cb = cos(b);
  float sb = sin(b);
  mat3 ry = mat3(ca, 0.0, -sa, 0.0, 1.0, 0.0, sa, 0.0, ca);
  mat3 rx = mat3(1.0, 0.0, 0.0, 0.0, cb, sb, 0.0, -sb, cb);
  return rx * ry;
}
SHADER {
  float t = time;
  vec3 pc = qShape(aBinormal, shape, t);
  vec3 pv = qShape(aPosition, shape, t);
  // Each piece's own number, from its centre.
  float h = stHash(stGridCell(aBinormal));
  vec3 dir = normalize(pc);
  float push = shape.x * (0.22 + 0.3 * h + 0.04 * shape.w);
  float shrink = 1.0 - 0.2 * clamp(shape.x / 3.15, 0.0, 1.0);
  vec3 p = pc + dir * push + (pv - pc) * shrink;
  // It lands on the drop with a little overshoot and, before its instance
  // count drops at 47.1 s, collapses into a point instead of vanishing.
  float arrive = smoothstep(${quiboAppears}, ${quiboAppears + 0.35}, t);
  float leave = smoothstep(${quiboLeaves - 0.65}, ${quiboLeaves - 0.02}, t);
  float size = arrive * (1.0 + 0.3 * sin(arrive * 3.14159265)) * (1.0 - leave * leave);
  p = qRotation(t * 0.45 + leave * 2.5, t * 0.31) * (p * 7.0 * size);
  vec4 wp = vec4(p, 1.0);
  vViewPos = (wp * gView).xyz;
  vBary = aTexCoord;
  vPiece = h;
  // What every pixel of a frame shares: x the pulse on the beat, y the glow
  // as quibo leaves, z the sun's rise.
  vFrame = vec3(exp(-fract((time - ${drop}) / ${beat}) * 4.0),
                smoothstep(${quiboLeaves - 0.65}, ${quiboLeaves - 0.02}, time), sun);
  gl_Position = wp * gTransformation;
  vClip = gl_Position.xyw;
}
