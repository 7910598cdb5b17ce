// The fractal section: a Julia set whose constant circles the main cardioid while the
// view slowly turns and zooms. The document animates itself: a Time node and
// two constants meet in a "Floats To Vec3" node that feeds the fractal's vertex stub.

#include "tools/author/Documents.h"

namespace author {

DocumentBuilder BuildJulia(const Assets&) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 50.0f, vec3(0, 0, 0));
    const NodeId time = AddTime(doc, "time");
    const NodeId radius = AddFloat(doc, 0.7885f, "orbit radius");
    const NodeId speed = AddFloat(doc, 0.21f, "orbit speed");
    // orbit = (show time, radius of the constant's circle, its angular speed).
    const NodeId orbit = doc.AddNode("Floats To Vec3", "orbit");
    doc.ConnectValue(orbit, "X", time, 0.0f);
    doc.ConnectValue(orbit, "Y", radius, 0.0f);
    doc.ConnectValue(orbit, "Z", speed, 0.0f);

    const NodeId fragment = AddStub(doc, LitFragmentStub(stubs::julia_julia_fragment));
    const NodeId vertex = AddStub(doc, stubs::julia_julia_vertex);
    doc.ConnectValue(vertex, "orbit", orbit, vec3(0, 0, 0));
    const NodeId fractal = AddDrawable(doc, "fractal", AddMesh(doc, MakeScreenQuad(kPosition | kTexCoord)),
                                       AddMaterial(doc, vertex, fragment, "fractal"));
    AddScene(doc, camera, {fractal});
    return doc;
}

}  // namespace author
