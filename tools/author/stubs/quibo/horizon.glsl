vec3 qHorizon(float sun) {
  return mix(vec3(0.13, 0.05, 0.22), vec3(0.95, 0.36, 0.38), sun);
}
