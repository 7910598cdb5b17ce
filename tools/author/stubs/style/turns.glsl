float stTurns(vec2 q) {
  // atan(q.y, q.x) in turns (-0.5..0.5), from a polynomial on the octant
  // (Abramowitz and Stegun 4.4.49, within 2e-6 of a turn): the driver's atan
  // handles infinities and signed zeros this picture never meets, at several
  // times the cost a pixel on a software renderer.
  vec2 aq = abs(q);
  float x = min(aq.x, aq.y) / max(max(aq.x, aq.y), 1.0e-30);
  float s = x * x;
  float a = x * (0.15913362 + s * (-0.05256880 + s * (0.02867033 + s * (-0.01354934 + s * 0.00331601))));
  a = aq.y > aq.x ? 0.25 - a : a;
  a = q.x < 0.0 ? 0.5 - a : a;
  return q.y < 0.0 ? -a : a;
}
