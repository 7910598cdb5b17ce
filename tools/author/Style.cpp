#include "tools/author/Style.h"

#include <cstdio>

namespace author {

const char* const kFragmentLibrary = R"GLSL(vec3 stPalette(float t) {
  t = clamp(t, 0.0, 1.0) * 5.0;
  vec3 c0 = vec3(0.035, 0.040, 0.110);
  vec3 c1 = vec3(0.220, 0.090, 0.400);
  vec3 c2 = vec3(0.960, 0.170, 0.520);
  vec3 c3 = vec3(1.000, 0.500, 0.220);
  vec3 c4 = vec3(1.000, 0.800, 0.380);
  vec3 c5 = vec3(1.000, 0.960, 0.860);
  if (t < 1.0) return mix(c0, c1, t);
  if (t < 2.0) return mix(c1, c2, t - 1.0);
  if (t < 3.0) return mix(c2, c3, t - 2.0);
  if (t < 4.0) return mix(c3, c4, t - 3.0);
  return mix(c4, c5, t - 4.0);
}
vec3 stCool(float t) {
  t = clamp(t, 0.0, 1.0) * 3.0;
  vec3 c0 = vec3(0.035, 0.040, 0.110);
  vec3 c1 = vec3(0.060, 0.250, 0.360);
  vec3 c2 = vec3(0.150, 0.880, 0.840);
  vec3 c3 = vec3(0.900, 1.000, 0.980);
  if (t < 1.0) return mix(c0, c1, t);
  if (t < 2.0) return mix(c1, c2, t - 1.0);
  return mix(c2, c3, t - 2.0);
}
float stHash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
vec3 stShade(vec3 base, vec3 n, vec3 viewPos, float gloss, float rim) {
  vec3 v = normalize(-viewPos);
  n = normalize(n);
  if (dot(n, v) < 0.0) n = -n;
  vec3 l = normalize(vec3(-0.45, 0.65, 0.60));
  float diffuse = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), 8.0 + gloss * 72.0) * gloss;
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  vec3 ambient = mix(vec3(0.10, 0.05, 0.20), vec3(0.08, 0.20, 0.28), n.y * 0.5 + 0.5);
  vec3 key = vec3(1.00, 0.86, 0.70);
  return base * (ambient + diffuse * key) + specular * key + fresnel * rim * vec3(1.00, 0.25, 0.60);
}
vec3 stFog(vec3 c, vec3 viewPos, vec3 fogColor, float density) {
  return mix(fogColor, c, exp(-length(viewPos) * density));
}
vec3 stFinish(vec3 c, vec2 fragCoord, vec2 size) {
  vec2 q = fragCoord / size - 0.5;
  c *= 1.0 - dot(q, q) * 0.8;
  return c / (1.0 + 0.12 * max(max(c.r, c.g), c.b));
}
float stText(float d, float w) {
  return smoothstep(0.5 - w, 0.5 + w, d);
}
)GLSL";

NodeId AddStub(DocumentBuilder& doc, const std::string& source, const std::string& name) {
    const NodeId id = doc.AddNode("Stub", name);
    doc.SetStubSource(id, source);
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
    const NodeId pass = doc.AddNode("Pass", name.empty() ? std::string() : name + " pass");
    doc.Connect(pass, "Vertex shader", vertexStub);
    doc.Connect(pass, "Fragment shader", fragmentStub);
    const NodeId material = doc.AddNode("Material", name.empty() ? std::string() : name + " material");
    doc.Connect(material, "Solid Pass", pass);
    return material;
}

NodeId AddDrawable(DocumentBuilder& doc, const std::string& name, NodeId mesh, NodeId material) {
    const NodeId id = doc.AddNode("Drawable", name);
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
    doc.SetSlotDefault(id, "Target", vec3(0, 0, 0));
    doc.SetSlotDefault(id, "Orientation", orientation);
    return id;
}

NodeId AddScene(DocumentBuilder& doc, NodeId camera, const std::vector<NodeId>& drawables) {
    const NodeId id = doc.AddNode("Scene", "scene");
    doc.Connect(id, "Camera", camera);
    doc.ConnectList(id, "Drawables", drawables);
    return id;
}

std::string WithHelpers(const std::string& stub, const std::string& helpers) {
    const size_t body = stub.find("SHADER {");
    if (body == std::string::npos)
        return stub + helpers;
    return stub.substr(0, body) + helpers + stub.substr(body);
}

std::string LitFragmentStub(const std::string& stub, const std::string& extraHelpers) {
    return WithHelpers(stub, std::string(kFragmentLibrary) + extraHelpers);
}

std::string ScreenQuadVertexStub(float depth) {
    char line[64];
    std::snprintf(line, sizeof(line), "%.4f", double(depth));
    return std::string(R"(:name "screen quad"
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUV
SHADER {
  vUV = aTexCoord;
  gl_Position = vec4(aPosition.xy, )") +
           line + R"(, 1.0);
}
)";
}

const char* const kSkyVertexStub = R"GLSL(:name "sky vertex"
:input vec3 aPosition
:output vec3 vDir
:global mat4 gTransformation
SHADER {
  vDir = aPosition;
  gl_Position = vec4(aPosition, 1.0) * gTransformation;
}
)GLSL";

}  // namespace author
