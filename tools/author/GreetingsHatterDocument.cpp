// The greetings' background, the greetings section: a textured tunnel rushing
// towards the viewer, with neon rings flying out of it.

#include "tools/author/Documents.h"

namespace author {

DocumentBuilder BuildGreetingsHatter(const Assets& assets) {
    DocumentBuilder doc;
    // Unlike the other nodes, the camera gets explicit values for the three trailing arguments.
    const NodeId camera = AddCamera(doc, "camera", 10.0f, vec3(0, 0, 0), 1.0471976f, 0.5f, 300.0f);
    const NodeId time = AddTime(doc, "time");
    // The coarse texture is the green channel averaged down one level, and the fine texture is the
    // red channel at full size. Both are repacked for a single-fetch bilinear lookup.
    const NodeId coarse = AddTexture(doc, MakeGatheredImage(assets.noise, 1, 1), "coarse noise");
    const NodeId fine = AddTexture(doc, MakeGatheredImage(assets.noise, 0, 0), "fine noise");

    const NodeId tunnelVertex = AddStub(doc, stubs::greetings_hatter_tunnel_vertex);
    doc.ConnectValue(tunnelVertex, "time", time, 0.0f);
    // The fragment stub receives the gathered-lookup and turns helpers concatenated into one extra
    // source string.
    const NodeId tunnelFragment =
        AddStub(doc, LitFragmentStub(stubs::greetings_hatter_tunnel_fragment,
                                     std::string(stubs::style_gathered) + stubs::style_turns));
    doc.Connect(tunnelFragment, "coarse", coarse);
    doc.Connect(tunnelFragment, "fine", fine);
    // The tunnel is one full-screen quad with no normals, so its vertex stub must build everything
    // else from time.
    const NodeId tunnel = AddDrawable(doc, "tunnel", AddMesh(doc, MakeScreenQuad(kPosition | kTexCoord)),
                                      AddMaterial(doc, tunnelVertex, tunnelFragment, "tunnel"));

    const NodeId ringsVertex = AddStub(doc, stubs::greetings_hatter_rings_vertex);
    doc.ConnectValue(ringsVertex, "time", time, 0.0f);
    const NodeId ringsFragment = AddStub(doc, LitFragmentStub(stubs::greetings_hatter_rings_fragment));
    const NodeId rings =
        AddDrawable(doc, "rings", AddMesh(doc, MakeTorus(7.0f, 0.18f, 64, 6, kPosition | kTexCoord | kNormal)),
                    AddMaterial(doc, ringsVertex, ringsFragment, "rings"));
    // A single torus mesh is drawn twelve times.
    doc.SetSlotDefault(rings, "Instances", 12.0f);

    // The rings are listed before the tunnel.
    AddScene(doc, camera, {rings, tunnel});
    return doc;
}

}  // namespace author
