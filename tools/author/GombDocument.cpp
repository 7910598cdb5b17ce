// The spheres section. A big chrome-and-candy sphere breathes in the middle
// while three rings of small spheres orbit and bounce on the beat over a grid;
// the camera's shake runs on a Time node, so the hand-held wobble is part of
// the document.

#include "tools/author/Documents.h"
#include "tools/author/ShowDescription.h"
#include "tools/author/StubSource.h"

namespace author {

DocumentBuilder BuildGomb(const Assets&) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 48.0f, vec3(0.3f, 0.35f, 0.0f), 1.0f, 0.5f, 1000.0f);
    const NodeId time = AddTime(doc, "time");
    const NodeId shake = AddFloat(doc, 0.45f, "shake");
    doc.ConnectValue(camera, "Shake", shake, 0.0f);
    doc.ConnectValue(camera, "ShakeTime", time, 0.0f);
    doc.SetSlotDefault(camera, "ShakeSpeed", 2.2f);

    const NodeId skyFragment = AddStub(doc, LitFragmentStub(stubs::gomb_sky_fragment, stubs::gomb_environment));
    const NodeId skyVertex = AddStub(doc, stubs::gomb_sky_vertex);
    doc.ConnectValue(skyVertex, "time", time, 0.0f);
    const NodeId sky = AddDrawable(doc, "sky", AddMesh(doc, MakeSphere(500.0f, 32, 16, kPosition)),
                                   AddMaterial(doc, skyVertex, skyFragment, "sky"));

    const NodeId floorVertex = AddStub(doc, stubs::gomb_floor_vertex);
    doc.ConnectValue(floorVertex, "time", time, 0.0f);
    const NodeId floorFragment = AddStub(doc, LitFragmentStub(stubs::gomb_floor_fragment, stubs::gomb_environment));
    const NodeId ground = AddDrawable(doc, "floor", AddMesh(doc, MakePlane(900.0f, 900.0f, 8, 1.0f, kPosition)),
                                      AddMaterial(doc, floorVertex, floorFragment, "floor"));

    // One fragment stub shades both, made twice: the big sphere's program
    // and the orbiters' (vIndex 1..36) each leave out the other's work.
    const NodeId accent = doc.AddNode("Vec4", "stripe colour");
    doc.SetVec4(accent, vec4(0.15f, 0.88f, 0.84f, 0.6f));
    auto spheresFragment = [&](const char* big) {
        StubValues values = show::StubTimes();
        values["big"] = big;
        const NodeId fragment =
            AddStub(doc, StubSource(LitFragmentStub(stubs::gomb_spheres_fragment, stubs::gomb_environment), values));
        doc.ConnectValue(fragment, "time", time, 0.0f);
        doc.ConnectValue(fragment, "accent", accent, vec4(0, 0, 0, 0));
        return fragment;
    };

    const NodeId bigVertex = AddStub(doc, stubs::gomb_big_sphere_vertex);
    doc.ConnectValue(bigVertex, "time", time, 0.0f);
    const NodeId big = AddDrawable(doc, "gomb", AddMesh(doc, MakeSphere(1.0f, 40, 20, kPosition | kNormal)),
                                   AddMaterial(doc, bigVertex, spheresFragment("true"), "gomb"));

    // Three rings of twelve, hopping on the beat; vIndex 1..36.
    const NodeId orbitersVertex = AddStub(doc, stubs::gomb_orbiters_vertex);
    doc.ConnectValue(orbitersVertex, "time", time, 0.0f);
    const NodeId orbiters = AddDrawable(doc, "orbiters", AddMesh(doc, MakeSphere(1.0f, 16, 8, kPosition | kNormal)),
                                        AddMaterial(doc, orbitersVertex, spheresFragment("false"), "orbiters"));
    doc.SetSlotDefault(orbiters, "Instances", 36.0f);

    // Front to back, so the depth test can skip shading what is hidden.
    AddScene(doc, camera, {big, orbiters, ground, sky});
    return doc;
}

}  // namespace author
