// The credits, drawn over the opening: three logos fall through the frame on
// their proxies' "Move", turn on their own "Rotate" and are revealed by their
// stubs' "Time": the glass plate opens first, then the letters drop in one by
// one and a highlight sweeps across them.

#include "tools/author/Documents.h"

namespace author {

namespace {

// The logo's reveal clock; every stub of the logo reads it through this one.
const char* const kRevealStub = R"GLSL(:name "reveal"
:returns float
:param float Time
SHADER {
  return max(Time, 0.0);
}
)GLSL";

const char* const kTextVertex = R"GLSL(:name "logo text vertex"
:param float reveal
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:input vec3 aBinormal
:output vec2 vUV
:output float vAppear
:output float vAlong
:output float vLine
:global mat4 gTransformation
SHADER {
  float along = aNormal.z;
  float a = clamp((reveal * 1.6 - 0.15 - along * 0.7 - aBinormal.z * 0.2) * 3.0, 0.0, 1.0);
  vec3 centre = vec3(aNormal.xy, 0.0);
  float e = 1.0 - a;
  vec3 p = centre + (aPosition - centre) * (0.4 + 0.6 * a);
  p.y += e * e * 12.0;
  p.z += e * 10.0;
  vUV = aTexCoord;
  vAppear = a;
  vAlong = along;
  vLine = aBinormal.z;
  gl_Position = vec4(p, 1.0) * gTransformation;
}
)GLSL";

const char* const kTextFragment = R"GLSL(:name "logo text"
:param float reveal
:param sampler2D font
:input vec2 vUV
:input float vAppear
:input float vAlong
:input float vLine
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  float d = texture(font, vUV).a;
  float w = fwidth(d) * 0.75 + 0.004;
  float fill = stText(d, w);
  float glow = smoothstep(0.15, 0.5, d) * 0.55;
  vec3 col = vLine < 0.5 ? stPalette(0.52 + 0.36 * vAlong) : stCool(0.82);
  float sweep = exp(-abs(vAlong - (reveal - 0.75) * 1.2) * 9.0);
  vec3 c = mix(stPalette(0.42) * glow, col + sweep * 0.7, fill);
  float alpha = max(fill, glow) * vAppear;
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), alpha);
}
)GLSL";

const char* const kPlateVertex = R"GLSL(:name "logo plate vertex"
:param float reveal
:input vec3 aPosition
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:global mat4 gView
:global mat4 gTransformation
SHADER {
  float open = smoothstep(0.0, 0.45, reveal);
  vec4 p = vec4(aPosition * vec3(open, 0.2 + 0.8 * open, 1.0), 1.0);
  vNormal = (vec4(aNormal, 0.0) * gView).xyz;
  vViewPos = (p * gView).xyz;
  gl_Position = p * gTransformation;
}
)GLSL";

const char* const kPlateFragment = R"GLSL(:name "logo plate"
:param float reveal
:input vec3 vNormal
:input vec3 vViewPos
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  if (reveal <= 0.0) discard;
  vec3 c = stShade(vec3(0.06, 0.05, 0.14), vNormal, vViewPos, 0.7, 1.6);
  float alpha = 0.82 * smoothstep(0.0, 0.3, reveal);
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), alpha);
}
)GLSL";

struct Logo {
    const char* proxy;
    const char* logo;
    const char* stub;
    const char* role;
    float x;  // across the frame, world units
};

const Logo kLogos[3] = {
    {"vodod-proxy", "doravu", "vodod-stub", "code", -62.0f},
    {"rarazururi-proxy", "rarazururi", "rarazururi-stub", "music", 48.0f},
    {"brenvik-proxy", "brenvik", "brenvik-stub", "graphics", -18.0f},
};

}  // namespace

DocumentBuilder BuildVodod(const Assets& assets) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 150.0f, vec3(0, 0, 0));
    const NodeId font = AddTexture(doc, assets.font.Texture(), "font");
    std::vector<NodeId> proxies;
    for (int i = 0; i < 3; ++i) {
        const Logo& l = kLogos[i];
        const NodeId reveal = AddStub(doc, kRevealStub, l.stub);
        doc.SetSlotDefault(reveal, "Time", 0.0f);

        const float em = 22.0f;
        const Mesh text = LayoutText(assets.font, {{l.logo, em, -2.0f}, {l.role, 9.0f, -14.0f}}, float(i));
        const float width = TextWidth(assets.font, l.logo, em);
        Mesh plate = MakeRoundedBox(vec3(width * 0.5f + 7.0f, 16.0f, 1.5f), 1.5f, 6, kPosition | kNormal);
        plate.Translate(vec3(0, -1.0f, -2.5f));

        const NodeId textVertex = AddStub(doc, kTextVertex);
        doc.ConnectValue(textVertex, "reveal", reveal, 0.0f);
        const NodeId textFragment = AddStub(doc, LitFragmentStub(kTextFragment));
        doc.ConnectValue(textFragment, "reveal", reveal, 0.0f);
        doc.Connect(textFragment, "font", font);
        const NodeId letters = AddDrawable(doc, std::string(l.logo) + " letters", AddMesh(doc, text),
                                           AddMaterial(doc, textVertex, textFragment));

        const NodeId plateVertex = AddStub(doc, kPlateVertex);
        doc.ConnectValue(plateVertex, "reveal", reveal, 0.0f);
        const NodeId plateFragment = AddStub(doc, LitFragmentStub(kPlateFragment));
        doc.ConnectValue(plateFragment, "reveal", reveal, 0.0f);
        // The logo draws its plate and carries the letters as a child, so the
        // letters follow its "Rotate" and draw after (over) the plate.
        const NodeId logo = AddDrawable(doc, l.logo, AddMesh(doc, plate), AddMaterial(doc, plateVertex, plateFragment));
        doc.SetSlotDefault(logo, "Rotate", vec3(0, 0, 0));
        doc.ConnectList(logo, "Children", {letters});

        const NodeId proxy = AddDrawable(doc, l.proxy, 0, 0);
        doc.SetSlotDefault(proxy, "Move", vec3(l.x, 50.0f, 0.0f));
        doc.ConnectList(proxy, "Children", {logo});
        proxies.push_back(proxy);
    }
    AddScene(doc, camera, proxies);
    return doc;
}

}  // namespace author
