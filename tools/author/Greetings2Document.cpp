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
    const NodeId namesVertex = AddStub(doc, WithHelpers(stubs::greetings2_greeting_vertex, stubs::style_hash));
    doc.ConnectValue(namesVertex, "ido", ido, 0.0f);
    const NodeId namesFragment = AddStub(doc, LitFragmentStub(stubs::greetings2_greeting_fragment));
    doc.ConnectValue(namesFragment, "ido", ido, 0.0f);
    doc.Connect(namesFragment, "font", font);
    const NodeId greetings =
        AddDrawable(doc, "greetings", AddMesh(doc, names), AddMaterial(doc, namesVertex, namesFragment, "greetings"));

    // "greetings to" over the names, ticking with every new name.
    const NodeId headerVertex = AddStub(doc, stubs::greetings2_header_vertex);
    doc.ConnectValue(headerVertex, "ido", ido, 0.0f);
    const NodeId headerFragment = AddStub(doc, LitFragmentStub(stubs::greetings2_header_fragment));
    doc.ConnectValue(headerFragment, "ido", ido, 0.0f);
    doc.Connect(headerFragment, "font", font);
    const NodeId header =
        AddDrawable(doc, "header", AddMesh(doc, LayoutText(assets.font, {{"greetings to", 5.0f, 16.0f}}, 0.0f)),
                    AddMaterial(doc, headerVertex, headerFragment, "header"));

    AddScene(doc, camera, {header, greetings});
    return doc;
}

}  // namespace author
