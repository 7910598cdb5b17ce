:name "ground"
:param sampler2D noise
:input vec3 vWorld
:input vec3 vViewPos
:input vec4 vFrame
:input float vFlash
:input float vSun
:input vec3 vClip
:output vec4 fragColor
SHADER {
  float sun = vSun;
  float drop = vFrame.x;
  vec2 g = vWorld.xz / 6.0 + vec2(0.0, vFrame.w);
  vec2 gd = abs(fract(g - 0.5) - 0.5) / fwidth(g);
  float line = 1.0 - min(min(gd.x, gd.y), 1.0);
  float r = length(vWorld.xz);
  float bar = vFrame.y;
  float build = vFrame.z;
  float wave = exp(-abs(r - bar * 70.0) * 0.25) * (0.4 + 0.6 * build) * (1.0 - bar * 0.7);
  float n = stGathered(noise, vWorld.xz / 90.0, 64);
  vec3 base = mix(vec3(0.03, 0.02, 0.08), vec3(0.11, 0.04, 0.17), n);
  vec3 lineColor = mix(stCool(0.75), stPalette(0.45), clamp(r / 140.0, 0.0, 1.0));
  lineColor = mix(lineColor, stPalette(0.7), sun * 0.6);
  vec3 c = base + line * lineColor * (0.55 + 0.6 * wave + 0.35 * drop) + wave * vec3(0.45, 0.12, 0.38);
  c += stPalette(0.45) * exp(-r * 0.07) * (0.12 + 0.45 * build) * (0.7 + 0.3 * (1.0 - bar));
  // The sun's path on the ground, once it has risen at all.
  if (sun > 0.0)
    c += stPalette(0.65) * sun * 0.5 * exp(-abs(vWorld.x) * 0.02) * smoothstep(0.0, -300.0, vWorld.z);
  c = stFog(c, vViewPos, qHorizon(sun), 0.0055);
  c += stPalette(0.8) * vFlash * 0.6;
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
