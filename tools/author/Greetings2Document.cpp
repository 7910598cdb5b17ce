// Sixteen greetings, one after another as "ido" counts from 0 to 16: the
// letters of greeting k fly in from the depth while ido passes k, hold, and
// scatter upwards around k + 1 while the next one arrives. Drawn over the tunnel of
// greetings-hatter.

#include <algorithm>
#include <cstdio>

#include "tools/author/Documents.h"

namespace author {

namespace {

const char* const kGroups[16] = {
    "Cobalt Walrus",   "Velvet Sine",     "Quartz Hamster",     "Paprika Vector",
    "Lumen Oxbow",     "Turmix Crew",     "Glitter Fjord",      "Moonbeam Tractor",
    "Octal Otters",    "Neon Pelican",    "Fuzzy Lattice",      "Kettledrum Society",
    "Saffron Polygon", "Midnight Abacus", "Ravioli Raytracers", "Silent Theremin",
};

const char* const kGreetingVertex = R"GLSL(:name "greeting vertex"
:param float ido
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:input vec3 aBinormal
:output vec2 vUV
:output float vAlpha
:output float vAlong
:output float vLine
:global mat4 gTransformation
SHADER {
  float f = ido - aBinormal.x;
  float along = aNormal.z;
  float inT = clamp((f - along * 0.12) / 0.16, 0.0, 1.0);
  // The last name leaves early enough to be gone before the closing cut.
  float leaveAt = aBinormal.x > 14.5 ? 0.70 : 0.90;
  float outT = clamp((f - leaveAt - along * 0.08) / 0.14, 0.0, 1.0);
  float e = 1.0 - inT;
  vec3 p = aPosition;
  p.z -= e * e * 70.0;
  p.x += e * e * (along - 0.5) * 40.0;
  // Leaving letters rush past the viewer, out of the tunnel, spreading
  // sideways away from the header and the counter.
  float h = fract(sin(aBinormal.y * 12.9898 + aBinormal.x * 4.1) * 43758.5453);
  float o = outT * outT;
  p.x += o * (along - 0.5) * 70.0;
  p.y += o * (h - 0.5) * 16.0;
  p.z += o * 38.0;
  p.xy += (aPosition.xy - aNormal.xy) * outT * 0.5;
  vUV = aTexCoord;
  vAlpha = inT * (1.0 - outT) * (1.0 - outT);
  vAlong = along;
  vLine = aBinormal.z;
  vec4 clip = vec4(p, 1.0) * gTransformation;
  gl_Position = (f >= 0.0 && f < 1.15) ? clip : vec4(0.0, 0.0, 2.0, 1.0);
}
)GLSL";

const char* const kGreetingFragment = R"GLSL(:name "greeting"
:param float ido
:param sampler2D font
:input vec2 vUV
:input float vAlpha
:input float vAlong
:input float vLine
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  float d = texture(font, vUV).a;
  float w = fwidth(d) * 0.75 + 0.004;
  float fill = stText(d, w);
  float outline = stText(d, w) - stText(d - 0.12, w);
  float glow = smoothstep(0.1, 0.5, d) * 0.5;
  float k = fract(ido);
  vec3 col = vLine < 0.5 ? stPalette(0.5 + 0.4 * vAlong) : stCool(0.8);
  col += exp(-abs(vAlong - k * 1.6 + 0.2) * 10.0) * 0.5;
  vec3 c = mix(vec3(0.05, 0.03, 0.12), col, fill) + outline * stPalette(0.95) * 0.35;
  float alpha = max(fill * vAlpha, glow * 1.4 * vAlpha * vAlpha * vAlpha);
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), alpha);
}
)GLSL";

// "greetings to" over the names, ticking with every new name.
const char* const kHeaderVertex = R"GLSL(:name "header vertex"
:param float ido
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:output vec2 vUV
:output float vAlong
:global mat4 gTransformation
SHADER {
  float tick = exp(-fract(ido) * 8.0);
  vec3 p = aPosition;
  p.y += tick * 0.8 * sin(aNormal.z * 12.0);
  vUV = aTexCoord;
  vAlong = aNormal.z;
  gl_Position = vec4(p, 1.0) * gTransformation;
}
)GLSL";

const char* const kHeaderFragment = R"GLSL(:name "header"
:param float ido
:param sampler2D font
:input vec2 vUV
:input float vAlong
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  float d = texture(font, vUV).a;
  float w = fwidth(d) * 0.75 + 0.004;
  float fill = stText(d, w);
  float tick = exp(-fract(ido) * 8.0);
  vec3 c = mix(stCool(0.7), stPalette(0.9), tick);
  float alpha = fill * (0.75 + 0.25 * tick) * smoothstep(0.0, 0.3, ido) * (1.0 - smoothstep(15.7, 16.0, ido));
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), alpha);
}
)GLSL";

}  // namespace

DocumentBuilder BuildGreetings2(const Assets& assets) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 60.0f, vec3(0, 0, 0));
    const NodeId ido = AddFloat(doc, 0.0f, "ido");
    const NodeId font = AddTexture(doc, assets.font.Texture(), "font");

    Mesh names;
    names.mask = kPosition | kTexCoord | kNormal | kBinormal;
    for (int i = 0; i < 16; ++i) {
        const float natural = TextWidth(assets.font, kGroups[i], 1.0f);
        const float em = std::min(11.0f, 92.0f / natural);
        char counter[32];
        std::snprintf(counter, sizeof(counter), "- %02d / 16 -", i + 1);
        names.Append(LayoutText(assets.font, {{kGroups[i], em, -3.0f}, {counter, 3.5f, -11.0f}}, float(i)));
    }
    const NodeId namesVertex = AddStub(doc, kGreetingVertex);
    doc.ConnectValue(namesVertex, "ido", ido, 0.0f);
    const NodeId namesFragment = AddStub(doc, LitFragmentStub(kGreetingFragment));
    doc.ConnectValue(namesFragment, "ido", ido, 0.0f);
    doc.Connect(namesFragment, "font", font);
    const NodeId greetings =
        AddDrawable(doc, "greetings", AddMesh(doc, names), AddMaterial(doc, namesVertex, namesFragment, "greetings"));

    const NodeId headerVertex = AddStub(doc, kHeaderVertex);
    doc.ConnectValue(headerVertex, "ido", ido, 0.0f);
    const NodeId headerFragment = AddStub(doc, LitFragmentStub(kHeaderFragment));
    doc.ConnectValue(headerFragment, "ido", ido, 0.0f);
    doc.Connect(headerFragment, "font", font);
    const NodeId header =
        AddDrawable(doc, "header", AddMesh(doc, LayoutText(assets.font, {{"greetings to", 5.0f, 16.0f}}, 0.0f)),
                    AddMaterial(doc, headerVertex, headerFragment, "header"));

    AddScene(doc, camera, {header, greetings});
    return doc;
}

}  // namespace author
