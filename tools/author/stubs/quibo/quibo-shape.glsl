:name "quibo shape"
:returns vec4
:param float Dist
:param float Ratio
:param float time
SHADER {
  float cube = clamp(Ratio / 4.5, 0.0, 1.0);
  float spike = clamp(-Ratio * 2.0, 0.0, 1.0);
  float beat = exp(-fract((time - ${drop}) / ${beat}) * 4.0);
  return vec4(Dist, cube, spike, beat);
}
