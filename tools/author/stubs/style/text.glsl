float stText(float d, float w) {
  return smoothstep(0.5 - w, 0.5 + w, d);
}
