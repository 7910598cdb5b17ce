// The greetings' background, 84 to 107.624 s: a textured tunnel rushing
// towards the viewer, with neon rings flying out of it.

#include "tools/author/Documents.h"

namespace author {

namespace {

const char* const kTunnelFragment = R"GLSL(:name "tunnel"
:param float time
:param sampler2D noise
:input vec2 vUV
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec2 q = (vUV - 0.5) * vec2(gRenderTargetSize.x / gRenderTargetSize.y, 1.0) * 2.0;
  q += 0.18 * vec2(sin(time * 0.7), cos(time * 0.53));
  float r = length(q);
  float a = atan(q.y, q.x) / 6.2831853;
  float z = 0.4 / max(r, 0.03) + time * 1.1;
  float n = textureLod(noise, vec2(a * 2.0 + time * 0.03, z * 0.2), 1.0).g;
  float m = textureLod(noise, vec2(a * 4.0, z * 0.5 - time * 0.1), 0.0).r;
  vec3 c = mix(stPalette(0.08 + n * 0.45), stCool(0.3 + 0.4 * m), 0.25) * (0.22 + 0.75 * n * m);
  float ring = pow(1.0 - abs(fract(z * 0.5) - 0.5) * 2.0, 14.0);
  float beat = exp(-fract((time - 84.0) / 0.375) * 5.0);
  // A ring near the rim spans half the screen, so its beat pulse is kept
  // gentle there: a full-strength one would flash the whole frame.
  c += stCool(0.75) * ring * (0.35 + 0.5 * beat * (1.0 - 0.6 * smoothstep(0.6, 1.4, r)));
  c = mix(c, stPalette(0.28) * 0.6, exp(-r * 4.0));
  c *= smoothstep(0.0, 0.25, r) * 0.7 + 0.3;
  c += vec3(1.0, 0.92, 0.85) * exp(-(time - 84.0) * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

const char* const kRingsVertex = R"GLSL(:name "flying rings vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output vec2 vUV
:output float vIndex
:global mat4 gView
:global mat4 gTransformation
SHADER {
  float i = float(gl_InstanceID);
  float z = 9.0 - mod(i * 8.0 - time * 14.0, 96.0);
  float a = time * (0.4 + 0.1 * mod(i, 3.0)) + i;
  float c = cos(a);
  float s = sin(a);
  mat3 r = mat3(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1.0, 0.0);
  mat3 spin = mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
  vec3 p = spin * (r * aPosition);
  p.xy += 1.2 * vec2(sin(time * 0.7), cos(time * 0.53));
  p.z += z;
  vec4 wp = vec4(p, 1.0);
  vNormal = (vec4(spin * (r * aNormal), 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  vUV = aTexCoord;
  vIndex = i;
  gl_Position = wp * gTransformation;
}
)GLSL";

const char* const kRingsFragment = R"GLSL(:name "flying rings"
:param float time
:input vec3 vNormal
:input vec3 vViewPos
:input vec2 vUV
:input float vIndex
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec3 base = stPalette(0.35 + 0.1 * mod(vIndex, 4.0));
  vec3 c = stShade(base, vNormal, vViewPos, 0.9, 1.2);
  float dash = step(0.6, fract(vUV.x * 16.0 + time * 0.8 + vIndex * 0.37));
  c += dash * stCool(0.85) * 0.8 * (1.0 - smoothstep(0.1, 0.2, abs(vUV.y - 0.5)));
  float fade = smoothstep(-90.0, -50.0, vViewPos.z);
  c = mix(stPalette(0.2) * 0.5, c, fade);
  c += vec3(1.0, 0.92, 0.85) * exp(-(time - 84.0) * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

}  // namespace

DocumentBuilder BuildGreetingsHatter(const Assets& assets) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 10.0f, vec3(0, 0, 0), 1.0471976f, 0.5f, 300.0f);
    const NodeId time = AddTime(doc, "time");
    const NodeId noise = AddTexture(doc, assets.noise, "noise");

    const NodeId tunnelVertex = AddStub(doc, ScreenQuadVertexStub(0.9999f));
    const NodeId tunnelFragment = AddStub(doc, LitFragmentStub(kTunnelFragment));
    doc.ConnectValue(tunnelFragment, "time", time, 0.0f);
    doc.Connect(tunnelFragment, "noise", noise);
    const NodeId tunnel = AddDrawable(doc, "tunnel", AddMesh(doc, MakeScreenQuad(kPosition | kTexCoord)),
                                      AddMaterial(doc, tunnelVertex, tunnelFragment, "tunnel"));

    const NodeId ringsVertex = AddStub(doc, kRingsVertex);
    doc.ConnectValue(ringsVertex, "time", time, 0.0f);
    const NodeId ringsFragment = AddStub(doc, LitFragmentStub(kRingsFragment));
    doc.ConnectValue(ringsFragment, "time", time, 0.0f);
    const NodeId rings =
        AddDrawable(doc, "rings", AddMesh(doc, MakeTorus(7.0f, 0.18f, 64, 6, kPosition | kTexCoord | kNormal)),
                    AddMaterial(doc, ringsVertex, ringsFragment, "rings"));
    doc.SetSlotDefault(rings, "Instances", 12.0f);

    AddScene(doc, camera, {rings, tunnel});
    return doc;
}

}  // namespace author
