// Hashes from integer arithmetic, which every GPU does bit for bit alike:
// fract(sin(x) * 43758.5453) takes its digits from far below the precision
// of each driver's own sin(), so the same frame scattered its pieces
// differently on every GPU. The PCG hash (Jarzynski and Olano, "Hash
// Functions for GPU Rendering", 2020).
uint stHashBits(uint v) {
  uint state = v * 747796405u + 2891336453u;
  uint word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
  return (word >> 22u) ^ word;
}
// 0 <= result < 1, from the top 24 bits, which a float holds exactly.
float stHashUnit(uint h) {
  return float(h >> 8u) * (1.0 / 16777216.0);
}
float stHash(int i) {
  return stHashUnit(stHashBits(uint(i)));
}
float stHash(ivec2 p) {
  return stHashUnit(stHashBits(uint(p.x) ^ stHashBits(uint(p.y))));
}
float stHash(ivec3 p) {
  return stHashUnit(stHashBits(uint(p.x) ^ stHashBits(uint(p.y) ^ stHashBits(uint(p.z)))));
}
// A place in a mesh as whole numbers, exactly: scaling by a power of two
// and flooring round nothing, so every GPU gets the same cell from the same
// vertex data. 1/65536 apart is far finer than any two pieces of the show.
ivec3 stGridCell(vec3 p) {
  return ivec3(floor(p * 65536.0));
}
