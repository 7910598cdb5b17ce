:name "julia"
:param vec3 orbit
:input vec2 vUV
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  float t = orbit.x - ${fractal};
  float ang = 1.75 + t * orbit.z;
  vec2 c = orbit.y * vec2(cos(ang), sin(ang));
  vec2 q = (vUV - 0.5) * vec2(gRenderTargetSize.x / gRenderTargetSize.y, 1.0);
  float zoom = 2.9 * exp(-t * 0.045);
  float rot = t * 0.09;
  vec2 z = mat2(cos(rot), sin(rot), -sin(rot), cos(rot)) * q * zoom;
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
  float beat = exp(-fract(t / ${beat}) * 5.0);
  if (m > 64.0) {
    float s = float(n) + 1.0 - log2(log2(m) * 0.5);
    float k = abs(fract(s / 9.0 - t * 0.15) * 2.0 - 1.0);
    float x = clamp(s / 26.0, 0.0, 1.0);
    col = stPalette(x * (0.8 + 0.2 * k)) + stCool(0.6) * 0.12 * k * x;
  } else {
    float glint = 0.5 + 0.5 * sin(atan(z.y, z.x) * 3.0 + t * 1.5);
    col = mix(vec3(0.05, 0.035, 0.12), stCool(0.6), (0.12 + 0.3 * glint) * (0.7 + 0.3 * beat) + 0.4 * exp(-trap * 40.0));
  }
  col += stPalette(0.9) * beat * 0.06;
  col += vec3(1.0, 0.92, 0.85) * exp(-t * 5.0) * 0.8;
  fragColor = vec4(stFinish(col, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
