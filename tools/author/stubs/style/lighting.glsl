vec3 stPalette(float t) {
  t = clamp(t, 0.0, 1.0) * 5.0;
  vec3 c0 = vec3(0.035, 0.040, 0.110);
  vec3 c1 = vec3(0.220, 0.090, 0.400);
  vec3 c2 = vec3(0.960, 0.170, 0.520);
  vec3 c3 = vec3(1.000, 0.500, 0.220);
  vec3 c4 = vec3(1.000, 0.800, 0.380);
  vec3 c5 = vec3(1.000, 0.960, 0.860);
  if (t < 1.0) return mix(c0, c1, t);
  if (t < 2.0) return mix(c1, c2, t - 1.0);
  if (t < 3.0) return mix(c2, c3, t - 2.0);
  if (t < 4.0) return mix(c3, c4, t - 3.0);
  return mix(c4, c5, t - 4.0);
}
vec3 stCool(float t) {
  t = clamp(t, 0.0, 1.0) * 3.0;
  vec3 c0 = vec3(0.035, 0.040, 0.110);
  vec3 c1 = vec3(0.060, 0.250, 0.360);
  vec3 c2 = vec3(0.150, 0.880, 0.840);
  vec3 c3 = vec3(0.900, 1.000, 0.980);
  if (t < 1.0) return mix(c0, c1, t);
  if (t < 2.0) return mix(c1, c2, t - 1.0);
  return mix(c2, c3, t - 2.0);
}
vec3 stShade(vec3 base, vec3 n, vec3 viewPos, float gloss, float rim) {
  vec3 v = normalize(-viewPos);
  n = normalize(n);
  if (dot(n, v) < 0.0) n = -n;
  vec3 l = normalize(vec3(-0.45, 0.65, 0.60));
  float diffuse = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  // The highlight's power rounded to a whole number and taken by repeated
  // squaring: pow() is a logarithm and an exponential a pixel on a software
  // renderer. gloss is a constant at every call, so the loop folds away.
  int power = int(8.0 + gloss * 72.0 + 0.5);
  float square = max(dot(n, h), 0.0);
  float specular = gloss;
  for (int bit = 0; bit < 7; ++bit) {
    if ((power & (1 << bit)) != 0)
      specular *= square;
    square *= square;
  }
  float facing = 1.0 - max(dot(n, v), 0.0);
  float fresnel = facing * facing * facing;
  vec3 ambient = mix(vec3(0.10, 0.05, 0.20), vec3(0.08, 0.20, 0.28), n.y * 0.5 + 0.5);
  vec3 key = vec3(1.00, 0.86, 0.70);
  return base * (ambient + diffuse * key) + specular * key + fresnel * rim * vec3(1.00, 0.25, 0.60);
}
vec3 stFog(vec3 c, vec3 viewPos, vec3 fogColor, float density) {
  return mix(fogColor, c, exp(-length(viewPos) * density));
}
vec2 stPlace(vec3 clip) {
  // The place stFinish takes, from a vertex's clip position passed on as xyw.
  return clip.xy / clip.z * 0.5;
}
vec3 stFinish(vec3 c, vec2 place) {
  // place: the pixel's place from the screen's centre, -0.5..0.5 across and
  // up. It comes from a varying: on a software renderer, a fragment stub
  // that reads gl_FragCoord or a uniform pays more a pixel than for an
  // interpolated value.
  c *= 1.0 - dot(place, place) * 0.8;
  return c / (1.0 + 0.12 * max(max(c.r, c.g), c.b));
}
