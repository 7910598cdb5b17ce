:name "sparks vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUV
:output float vGlow
:global mat4 gView
:global mat4 gProjection
SHADER {
  float h1 = stHash(ivec2(gl_InstanceID, 1));
  float h2 = stHash(ivec2(gl_InstanceID, 2));
  float life = fract(time * (0.06 + 0.05 * h1) + h2);
  float ang = h1 * 6.2831853 + time * (0.25 + 0.35 * h2);
  float radius = 3.0 + 18.0 * h2 + life * 5.0;
  vec3 p = vec3(cos(ang) * radius, -20.0 + life * 44.0, sin(ang) * radius);
  vec4 view = vec4(p, 1.0) * gView;
  view.xy += aPosition.xy * (0.35 + 0.45 * h1);
  gl_Position = view * gProjection;
  vUV = aTexCoord;
  vGlow = sin(life * 3.14159265) * (0.35 + 0.65 * h1);
}
