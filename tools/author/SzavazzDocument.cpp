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

    // The sunset is two bands split at the horizon, 0.42 of the screen's
    // height up, so that each pixel runs the sky's or the floor's shading and
    // not both: a software renderer runs both sides of a branch.
    constexpr float Horizon = 0.42f * 2.0f - 1.0f;  // clip-space y
    const NodeId backdropVertex = AddStub(doc, stubs::szavazz_backdrop_vertex);
    doc.ConnectValue(backdropVertex, "time", time, 0.0f);
    const NodeId skyFragment = AddStub(doc, LitFragmentStub(stubs::szavazz_sky_fragment));
    // sunDisc = (x, y of the centre above the horizon, radius), in screen heights.
    const NodeId sunDisc = doc.AddNode("Vec3", "sun disc");
    doc.SetVec3(sunDisc, vec3(0.0f, 0.16f, 0.26f));
    doc.ConnectValue(skyFragment, "sunDisc", sunDisc, vec3(0, 0, 0));
    const NodeId sky = AddDrawable(doc, "sky", AddMesh(doc, MakeScreenQuad(kPosition | kTexCoord, Horizon, 1.0f)),
                                   AddMaterial(doc, backdropVertex, skyFragment, "sky"));
    const NodeId floorFragment = AddStub(doc, LitFragmentStub(stubs::szavazz_floor_fragment));
    const NodeId ground = AddDrawable(doc, "floor", AddMesh(doc, MakeScreenQuad(kPosition | kTexCoord, -1.0f, Horizon)),
                                      AddMaterial(doc, backdropVertex, floorFragment, "floor"));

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

    const NodeId fadeVertex = AddStub(doc, stubs::szavazz_fade_vertex);
    doc.ConnectValue(fadeVertex, "time", time, 0.0f);
    const NodeId fade = AddDrawable(doc, "fade", AddMesh(doc, MakeScreenQuad(kPosition), "screen quad"),
                                    AddMaterial(doc, fadeVertex, AddStub(doc, stubs::szavazz_fade_fragment), "fade"));

    AddScene(doc, camera, {sky, ground, message, fade});
    return doc;
}

}  // namespace author
