:name "julia"
:input vec2 vUV
:input vec4 vTurn
:input vec3 vConstant
:input vec2 vGlint
:input float vAspect
:input float vT
:output vec4 fragColor
SHADER {
  float t = vT;
  vec2 c = vConstant.xy;
  vec2 q = (vUV - 0.5) * vec2(vAspect, 1.0);
  vec2 z = mat2(vTurn.x, vTurn.y, -vTurn.y, vTurn.x) * q * vTurn.z;
  float trap = 1.0e3;
  float m = dot(z, z);
  int n = 0;
  for (int i = 0; i < 40; i++) {
    z = vec2(z.x * z.x - z.y * z.y, 2.0 * z.x * z.y) + c;
    m = dot(z, z);
    trap = min(trap, abs(z.x * z.y));
    n = i;
    if (m > 64.0) break;
  }
  vec3 col;
  float beat = vConstant.z;
  if (m > 64.0) {
    float s = float(n) + 1.0 - log2(log2(m) * 0.5);
    float k = abs(fract(s / 9.0 - t * 0.15) * 2.0 - 1.0);
    float x = clamp(s / 26.0, 0.0, 1.0);
    col = stPalette(x * (0.8 + 0.2 * k)) + stCool(0.6) * 0.12 * k * x;
  } else {
    // sin(3 a + t * 1.5) for the angle a of z, without the angle: the
    // triple-angle formulas on z's direction, the turn from the vertices.
    vec2 u = z * inversesqrt(max(m, 1.0e-30));
    float cos3a = u.x * (4.0 * u.x * u.x - 3.0);
    float sin3a = u.y * (3.0 - 4.0 * u.y * u.y);
    float glint = 0.5 + 0.5 * (sin3a * vGlint.x + cos3a * vGlint.y);
    col = mix(vec3(0.05, 0.035, 0.12), stCool(0.6), (0.12 + 0.3 * glint) * (0.7 + 0.3 * beat) + 0.4 * exp(-trap * 40.0));
  }
  col += stPalette(0.9) * beat * 0.06;
  col += vec3(1.0, 0.92, 0.85) * vTurn.w * 0.8;
  fragColor = vec4(stFinish(col, vUV - 0.5), 1.0);
}
