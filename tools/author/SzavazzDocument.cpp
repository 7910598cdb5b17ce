// The closing, from the last section to the end: the striped sun of the opening over a
// scrolling grid, the title and a last word dropping into place, then a fade
// to black (show::kPictureFadeStart to kPictureFadeEnd).

#include "tools/author/Documents.h"

namespace author {

DocumentBuilder BuildSzavazz(const Assets& assets) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 60.0f, vec3(0, 0, 0));
    const NodeId time = AddTime(doc, "time");
    const NodeId font = AddTexture(doc, assets.font.Texture(), "font");
    const Mesh quad = MakeScreenQuad(kPosition | kTexCoord);
    const NodeId quadMesh = AddMesh(doc, quad, "screen quad");

    const NodeId backdropFragment = AddStub(doc, LitFragmentStub(stubs::szavazz_backdrop_fragment));
    doc.ConnectValue(backdropFragment, "time", time, 0.0f);
    // sunDisc = (x, y of the centre above the horizon, radius), in screen heights.
    const NodeId sunDisc = doc.AddNode("Vec3", "sun disc");
    doc.SetVec3(sunDisc, vec3(0.0f, 0.16f, 0.26f));
    doc.ConnectValue(backdropFragment, "sunDisc", sunDisc, vec3(0, 0, 0));
    const NodeId backdrop =
        AddDrawable(doc, "sunset", quadMesh,
                    AddMaterial(doc, AddStub(doc, ScreenQuadVertexStub(0.9999f)), backdropFragment, "sunset"));

    const Mesh text = LayoutText(
        assets.font, {{"vyn", 22.0f, 4.0f}, {"thanks for watching", 5.5f, -6.0f}, {"now go and vote!", 4.0f, -13.0f}},
        0.0f);
    const NodeId textVertex = AddStub(doc, stubs::szavazz_text_vertex);
    doc.ConnectValue(textVertex, "time", time, 0.0f);
    const NodeId textFragment = AddStub(doc, LitFragmentStub(stubs::szavazz_text_fragment));
    doc.ConnectValue(textFragment, "time", time, 0.0f);
    doc.Connect(textFragment, "font", font);
    const NodeId message =
        AddDrawable(doc, "message", AddMesh(doc, text), AddMaterial(doc, textVertex, textFragment, "message"));

    const NodeId fadeFragment = AddStub(doc, stubs::szavazz_fade_fragment);
    doc.ConnectValue(fadeFragment, "time", time, 0.0f);
    const NodeId fade = AddDrawable(doc, "fade", quadMesh,
                                    AddMaterial(doc, AddStub(doc, stubs::szavazz_fade_vertex), fadeFragment, "fade"));

    AddScene(doc, camera, {backdrop, message, fade});
    return doc;
}

}  // namespace author
