:name "paint"
:param sampler2D picture
:input vec2 vTexCoord
:input vec3 vNormal
:output vec4 fragColor
:global float gTime
SHADER {
  // The picture four times around the ring, lit from the upper left, pulsing.
  vec3 c = texture(picture, vTexCoord * vec2(4.0, 1.0)).rgb;
  float light = 0.3 + 0.7 * max(dot(normalize(vNormal), normalize(vec3(-0.4, 0.6, 1.0))), 0.0);
  float pulse = 0.8 + 0.2 * sin(gTime * 3.0);
  fragColor = vec4(c * light * pulse, 1.0);
}
