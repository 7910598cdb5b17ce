:name "reveal"
:returns float
:param float Time
SHADER {
  return max(Time, 0.0);
}
