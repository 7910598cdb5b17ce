vec3 gSky(vec3 d) {
  float e = d.y;
  vec3 c = mix(vec3(0.55, 0.20, 0.38), vec3(0.06, 0.04, 0.16), pow(clamp(e, 0.0, 1.0), 0.5));
  c = mix(c, vec3(0.03, 0.02, 0.07), smoothstep(0.0, -0.25, e));
  float sun = max(dot(d, normalize(vec3(-0.3, 0.25, -1.0))), 0.0);
  return c + stPalette(0.75) * (pow(sun, 60.0) * 1.5 + pow(sun, 6.0) * 0.25);
}
