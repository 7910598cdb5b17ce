// The opening, up to the fractal: a night grid under a striped sun that rises at the
// end, three neon rings, and "quibo", a faceted cube that appears on the drop,
// bursts into its triangles ("Dist"), melts into a sphere and then a spiky
// blob ("Ratio").
//
// The camera's pitch runs around pi, which turns the world upside down; the
// whole scene therefore hangs under a "world" drawable turned by pi about X,
// so everything below is modelled with +Y up and the camera looking down -Z.

#include "tools/author/Documents.h"

namespace author {

namespace {

std::string Fragment(const char* stub, const char* extraHelpers = "") {
    return LitFragmentStub(stub, std::string(stubs::quibo_horizon) + extraHelpers);
}

}  // namespace

DocumentBuilder BuildQuibo(const Assets& assets) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "kamera", 42.0f, vec3(4.59f, 0.0f, 0.0f), 1.0f, 0.5f, 1000.0f);
    const NodeId time = AddTime(doc, "time");
    // The ground's soft noise is the coarsest layer (alpha), smooth enough
    // that its second mipmap level, filtered bilinearly, shows the same.
    const NodeId noise = AddTexture(doc, MakeGatheredImage(assets.noise, 3, 2), "noise");

    const NodeId nap = AddStub(doc, stubs::quibo_nap, "napstub");
    doc.SetSlotDefault(nap, "Ratio", 0.0f);

    // Sky dome.
    const NodeId skyVertex = AddStub(doc, stubs::quibo_sky_vertex);
    doc.ConnectValue(skyVertex, "sun", nap, 0.0f);
    doc.ConnectValue(skyVertex, "time", time, 0.0f);
    const NodeId skyFragment = AddStub(doc, Fragment(stubs::quibo_sky_fragment, stubs::style_hash));
    const NodeId sky = AddDrawable(doc, "sky", AddMesh(doc, MakeSphere(500.0f, 32, 16, kPosition)),
                                   AddMaterial(doc, skyVertex, skyFragment, "sky"));

    // Ground grid.
    const NodeId groundVertex = AddStub(doc, stubs::quibo_ground_vertex);
    doc.ConnectValue(groundVertex, "sun", nap, 0.0f);
    doc.ConnectValue(groundVertex, "time", time, 0.0f);
    const NodeId groundFragment = AddStub(doc, Fragment(stubs::quibo_ground_fragment, stubs::style_gathered));
    doc.Connect(groundFragment, "noise", noise);
    const NodeId ground = AddDrawable(doc, "ground", AddMesh(doc, MakePlane(800.0f, 800.0f, 8, 1.0f, kPosition)),
                                      AddMaterial(doc, groundVertex, groundFragment, "ground"));

    // Three rings, one instanced draw.
    // "quibostub" holds quibo's animated state, which the rings react to too:
    // x = "Dist" (how far the triangles have burst apart), y = cube (1) ..
    // sphere (0) from "Ratio", z = spikiness (Ratio below 0), w = the beat.
    const NodeId shape = AddStub(doc, stubs::quibo_quibo_shape, "quibostub");
    doc.SetSlotDefault(shape, "Dist", 0.0f);
    doc.SetSlotDefault(shape, "Ratio", 4.5f);
    doc.ConnectValue(shape, "time", time, 0.0f);

    const NodeId ringsVertex = AddStub(doc, stubs::quibo_rings_vertex);
    doc.ConnectValue(ringsVertex, "sun", nap, 0.0f);
    doc.ConnectValue(ringsVertex, "time", time, 0.0f);
    doc.ConnectValue(ringsVertex, "shape", shape, vec4(0, 1, 0, 0));
    const NodeId ringsFragment = AddStub(doc, Fragment(stubs::quibo_rings_fragment));
    const NodeId rings =
        AddDrawable(doc, "rings", AddMesh(doc, MakeTorus(9.5f, 0.26f, 96, 8, kPosition | kTexCoord | kNormal)),
                    AddMaterial(doc, ringsVertex, ringsFragment, "rings"));
    doc.SetSlotDefault(rings, "Instances", 3.0f);

    // quibo itself: every triangle is pushed out from the centre along the
    // direction of its own centre by shape.x; the surface blends cube ->
    // sphere -> spiky blob.
    const NodeId quiboVertex = AddStub(doc, WithHelpers(stubs::quibo_quibo_vertex, stubs::style_hash));
    doc.ConnectValue(quiboVertex, "shape", shape, vec4(0, 1, 0, 0));
    doc.ConnectValue(quiboVertex, "time", time, 0.0f);
    doc.ConnectValue(quiboVertex, "sun", nap, 0.0f);
    const NodeId quiboFragment = AddStub(doc, Fragment(stubs::quibo_quibo_fragment));
    const NodeId quibo = AddDrawable(doc, "quibo", AddMesh(doc, MakeShatterCube(6)),
                                     AddMaterial(doc, quiboVertex, quiboFragment, "quibo"));
    doc.SetSlotDefault(quibo, "Instances", 0.0f);

    // Sparks spiralling up from the ground, one instance each, as billboards.
    const NodeId sparksVertex = AddStub(doc, WithHelpers(stubs::quibo_sparks_vertex, stubs::style_hash));
    doc.ConnectValue(sparksVertex, "time", time, 0.0f);
    const NodeId sparksFragment = AddStub(doc, Fragment(stubs::quibo_sparks_fragment));
    doc.ConnectValue(sparksFragment, "sun", nap, 0.0f);
    const NodeId sparks = AddDrawable(doc, "sparks", AddMesh(doc, MakeScreenQuad(kPosition | kTexCoord)),
                                      AddMaterial(doc, sparksVertex, sparksFragment, "sparks"));
    doc.SetSlotDefault(sparks, "Instances", 160.0f);

    const NodeId world = AddDrawable(doc, "world", 0, 0);
    doc.SetSlotDefault(world, "Rotate", vec3(3.14159265f, 0.0f, 0.0f));
    // Front to back, so the depth test can skip shading what is hidden.
    // The sparks blend over everything else, so they come last.
    doc.ConnectList(world, "Children", {quibo, rings, ground, sky, sparks});

    AddScene(doc, camera, {world});
    return doc;
}

}  // namespace author
