/*
 * Wraps DocumentBuilder calls into one-call node patterns. Each Add function creates a named node,
 * sets its data or slot defaults and returns its NodeId, so callers can wire the results into
 * materials, drawables and scenes. Stub sources are filled with the show's section times before
 * they are stored, and WithHelpers and LitFragmentStub splice shared GLSL into a stub ahead of its
 * body.
 */
#include "tools/author/Style.h"

#include "tools/author/ShowDescription.h"

namespace author {

NodeId AddStub(DocumentBuilder& doc, const std::string& source, const std::string& name) {
    const NodeId id = doc.AddNode("Stub", name);
    // Every stub is filled from the same show::StubTimes values; StubSource keeps and logs any it
    // cannot fill.
    doc.SetStubSource(id, StubSource(source, show::StubTimes()));
    return id;
}

NodeId AddMesh(DocumentBuilder& doc, const Mesh& mesh, const std::string& name) {
    const NodeId id = doc.AddNode("Static Mesh", name);
    doc.SetStaticMesh(id, mesh.mask, mesh.VertexCount(), mesh.Flatten());
    return id;
}

NodeId AddTexture(DocumentBuilder& doc, const Image& image, const std::string& name) {
    const NodeId id = doc.AddNode("Texture", name);
    doc.SetTextureRGBA8(id, image.width, image.height, image.bgra);
    return id;
}

NodeId AddFloat(DocumentBuilder& doc, float value, const std::string& name) {
    const NodeId id = doc.AddNode("Float", name);
    doc.SetFloat(id, value);
    return id;
}

NodeId AddTime(DocumentBuilder& doc, const std::string& name) { return doc.AddNode("Time", name); }

NodeId AddMaterial(DocumentBuilder& doc, NodeId vertexStub, NodeId fragmentStub, const std::string& name) {
    // A name such as "sky" yields nodes named "sky pass" and "sky material"; an empty name leaves
    // both unnamed.
    const NodeId pass = doc.AddNode("Pass", name.empty() ? std::string() : name + " pass");
    doc.Connect(pass, "Vertex shader", vertexStub);
    doc.Connect(pass, "Fragment shader", fragmentStub);
    const NodeId material = doc.AddNode("Material", name.empty() ? std::string() : name + " material");
    doc.Connect(material, "Solid Pass", pass);
    return material;
}

NodeId AddDrawable(DocumentBuilder& doc, const std::string& name, NodeId mesh, NodeId material) {
    const NodeId id = doc.AddNode("Drawable", name);
    // A zero id skips the connection, leaving that slot unset.
    if (mesh)
        doc.Connect(id, "Mesh", mesh);
    if (material)
        doc.Connect(id, "Material", material);
    return id;
}

NodeId AddCamera(DocumentBuilder& doc, const std::string& name, float distance, const vec3& orientation,
                 float fieldOfView, float nearZ, float farZ) {
    const NodeId id = doc.AddNode("Camera", name);
    doc.SetSlotDefault(id, "Field of view", fieldOfView);
    doc.SetSlotDefault(id, "Near Z", nearZ);
    doc.SetSlotDefault(id, "Far Z", farZ);
    doc.SetSlotDefault(id, "Distance", distance);
    // The target is fixed at the origin, so the camera looks at it from the given distance and
    // orientation.
    doc.SetSlotDefault(id, "Target", vec3(0, 0, 0));
    doc.SetSlotDefault(id, "Orientation", orientation);
    return id;
}

NodeId AddScene(DocumentBuilder& doc, NodeId camera, const std::vector<NodeId>& drawables) {
    // Every scene node gets the same name, "scene".
    const NodeId id = doc.AddNode("Scene", "scene");
    doc.Connect(id, "Camera", camera);
    doc.ConnectList(id, "Drawables", drawables);
    return id;
}

std::string WithHelpers(const std::string& stub, const std::string& helpers) {
    // Only the first "SHADER {" counts; without one, the helpers go at the end of the stub.
    const size_t body = stub.find("SHADER {");
    if (body == std::string::npos)
        return stub + helpers;
    return stub.substr(0, body) + helpers + stub.substr(body);
}

std::string LitFragmentStub(const std::string& stub, const std::string& extraHelpers) {
    // The shader gets the lighting helpers first, then the text helpers, then the extras.
    return WithHelpers(stub, std::string(stubs::style_lighting) + stubs::style_text + extraHelpers);
}

}  // namespace author
