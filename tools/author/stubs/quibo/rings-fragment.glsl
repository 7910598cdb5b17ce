:name "rings"
:input vec3 vNormal
:input vec3 vViewPos
:input vec2 vUV
:input float vLayer
:input float vBeat
:input vec2 vFrame
:input vec3 vClip
:output vec4 fragColor
SHADER {
  float sun = vFrame.x;
  float time = vFrame.y;
  vec3 base = stPalette(0.30 + 0.08 * vLayer);
  vec3 c = stShade(base, vNormal, vViewPos, 0.8, 1.0);
  float dash = step(0.5, fract(vUV.x * 24.0 - time * (0.5 + vLayer * 0.3)));
  float band = 1.0 - smoothstep(0.12, 0.2, abs(vUV.y - 0.5));
  c += dash * band * stCool(0.8) * (0.35 + 0.9 * vBeat);
  c = stFog(c, vViewPos, qHorizon(sun), 0.004);
  fragColor = vec4(stFinish(c, stPlace(vClip)), 1.0);
}
