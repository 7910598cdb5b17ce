vec3 gSky(vec3 d) {
  float e = d.y;
  vec3 c = mix(vec3(0.55, 0.20, 0.38), vec3(0.06, 0.04, 0.16), sqrt(clamp(e, 0.0, 1.0)));
  c = mix(c, vec3(0.03, 0.02, 0.07), smoothstep(0.0, -0.25, e));
  float sun = max(dot(d, normalize(vec3(-0.3, 0.25, -1.0))), 0.0);
  // The sun's glow as products: pow() costs a logarithm and an exponential
  // a pixel on a software renderer, and this runs for most of the screen.
  float sun6 = sun * sun * sun;
  sun6 *= sun6;
  float sun12 = sun6 * sun6;
  float sun24 = sun12 * sun12;
  float sun60 = sun24 * sun24 * sun12;
  return c + stPalette(0.75) * (sun60 * 1.5 + sun6 * 0.25);
}
