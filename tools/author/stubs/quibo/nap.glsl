:name "nap"
:returns float
:param float Ratio
SHADER {
  return clamp(Ratio, 0.0, 1.0);
}
