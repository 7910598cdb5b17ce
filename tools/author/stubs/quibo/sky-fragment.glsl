:name "sky"
:input vec3 vDir
:input vec4 vSun
:input vec2 vFrame
:input vec3 vClip
:output vec4 fragColor
SHADER {
  float sun = vFrame.x;
  float time = vFrame.y;
  vec3 d = normalize(vDir);
  float e = d.y;
  vec3 zenith = mix(vec3(0.015, 0.015, 0.06), vec3(0.16, 0.07, 0.32), sun);
  vec3 c = mix(qHorizon(sun), zenith, sqrt(clamp(e, 0.0, 1.0)));
  vec3 cell = floor(d * 140.0);
  float h = stHash(ivec3(cell));
  vec3 f = fract(d * 140.0) - 0.5;
  // One cell in 125 holds a star. (A GPU skips the branch where no pixel of
  // a group takes it; a software renderer runs both sides of every branch.)
  if (h >= 0.992) {
    float star = smoothstep(0.3, 0.0, length(f)) * (0.6 + 0.4 * sin(time * 3.0 + h * 50.0));
    c += star * (1.0 - sun) * smoothstep(0.0, 0.15, e) * vec3(0.9, 0.9, 1.0);
  }
  vec3 sd = vSun.xyz;
  // The angle to the sun: acos() from a polynomial (Abramowitz and Stegun
  // 4.4.45, within 7e-5), several times cheaper on a software renderer.
  float cosAng = clamp(dot(d, sd), -1.0, 1.0);
  float x = abs(cosAng);
  float ang = sqrt(1.0 - x) * (1.5707288 + x * (-0.2121144 + x * (0.0742610 - 0.0187293 * x)));
  ang = cosAng < 0.0 ? 3.14159265 - ang : ang;
  float radius = 0.13;
  // The striped disc, a few thousand pixels.
  if (ang < radius) {
    float disc = 1.0 - smoothstep(radius - 0.004, radius, ang);
    float yy = (e - sd.y) / radius;
    float gap = yy < 0.0 ? step(fract(yy * 5.0 + time * 0.4), -yy * 0.55) : 0.0;
    vec3 sunColor = mix(stPalette(0.42), stPalette(0.88), clamp(yy * 0.5 + 0.5, 0.0, 1.0));
    c = mix(c, sunColor * 1.25, disc * (1.0 - gap));
  }
  // Both glows from one exponential: exp(-2.5 ang) = g^5, exp(-9 ang) = g^18.
  float g = exp(-ang * 0.5);
  float g2 = g * g;
  float g4 = g2 * g2;
  float g16 = g4 * g4;
  g16 *= g16;
  c += stPalette(0.6) * (g16 * g2 * 0.55 + g4 * g * 0.2) * (0.25 + 0.75 * sun);
  c += stPalette(0.8) * vSun.w * 0.6;
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
