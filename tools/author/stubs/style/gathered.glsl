float stGathered(sampler2D t, vec2 uv, int size) {
  // A texture made by MakeGatheredImage, `size` texels square (a power of
  // two), filtered bilinearly and wrapped like GL_REPEAT: texel centres sit
  // at half-texel offsets, as in a filtered lookup.
  vec2 p = uv * float(size) - 0.5;
  vec2 f = fract(p);
  vec4 k = texelFetch(t, ivec2(floor(p)) & (size - 1), 0);
  return mix(mix(k.x, k.y, f.x), mix(k.z, k.w, f.x), f.y);
}
