// The credits, drawn over the opening: three logos fall through the frame on
// their proxies' "Move", turn on their own "Rotate" and are revealed by their
// stubs' "Time": the glass plate opens first, then the letters drop in one by
// one and a highlight sweeps across them.

#include "tools/author/Documents.h"

namespace author {

namespace {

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
        // The logo's reveal clock; every stub of the logo reads it through this one.
        const NodeId reveal = AddStub(doc, stubs::vodod_reveal, l.stub);
        doc.SetSlotDefault(reveal, "Time", 0.0f);

        const float em = 22.0f;
        const Mesh text = LayoutText(assets.font, {{l.logo, em, -2.0f}, {l.role, 9.0f, -14.0f}}, float(i));
        const float width = TextWidth(assets.font, l.logo, em);
        Mesh plate = MakeRoundedBox(vec3(width * 0.5f + 7.0f, 16.0f, 1.5f), 1.5f, 6, kPosition | kNormal);
        plate.Translate(vec3(0, -1.0f, -2.5f));

        const NodeId textVertex = AddStub(doc, stubs::vodod_text_vertex);
        doc.ConnectValue(textVertex, "reveal", reveal, 0.0f);
        const NodeId textFragment = AddStub(doc, LitFragmentStub(stubs::vodod_text_fragment));
        doc.ConnectValue(textFragment, "reveal", reveal, 0.0f);
        doc.Connect(textFragment, "font", font);
        const NodeId letters = AddDrawable(doc, std::string(l.logo) + " letters", AddMesh(doc, text),
                                           AddMaterial(doc, textVertex, textFragment));

        const NodeId plateVertex = AddStub(doc, stubs::vodod_plate_vertex);
        doc.ConnectValue(plateVertex, "reveal", reveal, 0.0f);
        const NodeId plateFragment = AddStub(doc, LitFragmentStub(stubs::vodod_plate_fragment));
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
