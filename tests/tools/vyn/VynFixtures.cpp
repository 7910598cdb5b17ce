/*
 * Builds the test documents as JSON text. Stub sources are held as JSON string literals,
 * surrounding quotes and escaped line breaks included, and are spliced into raw-string document
 * text right after "source":. Each node is linked to others by id through its "slots", and a
 * Graph's "nodes" list sets the order in which its nodes are visited. Tests take these strings,
 * edit them by text replacement, and write them out as .vyn files.
 */
#include "VynFixtures.h"

namespace fixtures {

namespace {

// The \n and \" here are JSON escapes, not C++ ones, because the literal is raw; once parsed, the
// stub's source has real line breaks.
const char* const PlaceStub =
    R"(":name \"place\"\n:input vec3 aPosition\n:global mat4 gTransformation\nSHADER {\n  gl_Position = vec4(aPosition, 1.0) * gTransformation;\n}\n")";

// PlaceStub that also writes the texture coordinate "tint" reads: a varying
// that no vertex stage writes is a warning when the driver links afresh.
const char* const PlaceWithTexCoordStub =
    R"(":name \"place\"\n:input vec3 aPosition\n:input vec2 aTexCoord\n:output vec2 vTexCoord\n:global mat4 gTransformation\nSHADER {\n  gl_Position = vec4(aPosition, 1.0) * gTransformation;\n  vTexCoord = aTexCoord;\n}\n")";

}  // namespace

std::string SquareScene() {
    // Two triangles, six vertices in all; "tenth" scales the Time node's value by 0.1 and feeds it
    // to "paint" as its level, so at time 5 the green channel is 0.5.
    return std::string(R"({"nodes": [
  {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
  {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7, 8, 9, 10, 11, 12]}},
  {"node": "Static Mesh", "id": 3, "format": 1, "vertexcount": 6, "vertices": [
    -14.4338, -14.4338, 0,  14.4338, -14.4338, 0,  14.4338, 14.4338, 0,
    -14.4338, -14.4338, 0,  14.4338, 14.4338, 0,  -14.4338, 14.4338, 0]},
  {"node": "Stub", "id": 4, "source": )") +
           PlaceStub + R"(},
  {"node": "Stub", "id": 5, "source": ":name \"paint\"\n:param float level\n:output vec4 fragColor\nSHADER {\n  fragColor = vec4(1.0, level, 0.0, 1.0);\n}\n",
   "slots": {"level": {"default": 0, "id": 6}}},
  {"node": "Stub", "id": 6, "source": ":name \"tenth\"\n:returns float\n:param float t\nSHADER {\n  return t * 0.1;\n}\n",
   "slots": {"t": {"default": 0, "id": 7}}},
  {"node": "Time", "id": 7},
  {"node": "Pass", "id": 8, "slots": {"Vertex shader": 4, "Fragment shader": 5}},
  {"node": "Material", "id": 9, "slots": {"Solid Pass": 8}},
  {"node": "Drawable", "id": 10, "slots": {"Mesh": 3, "Material": 9}},
  {"node": "Camera", "id": 11},
  {"node": "Scene", "id": 12, "name": "scene", "slots": {"Drawables": [10], "Camera": 11}}
]})";
}

std::string TwoPasses() {
    // The graph lists pass 3 before pass 9, which is why the "tinted" pass is printed first; the
    // Float node and stub 10 are listed but belong to no pass, and stubs 5 to 8 and 11 are reached
    // only through slots.
    return std::string(R"({"nodes": [
  {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
  {"node": "Graph", "id": 2, "slots": {"nodes": [3, 9, 4, 10]}},
  {"node": "Pass", "id": 3, "name": "tinted", "slots": {"Vertex shader": 5, "Fragment shader": 6}},
  {"node": "Float", "id": 4, "value": 1},
  {"node": "Stub", "id": 5, "source": )") +
           PlaceWithTexCoordStub + R"(},
  {"node": "Stub", "id": 6, "source": ":name \"tint\"\n:param sampler2D image\n:param float amount\n:input vec2 vTexCoord\n:output vec4 fragColor\nSHADER {\n  fragColor = texture(image, vTexCoord) * amount;\n}\n",
   "slots": {"image": 8, "amount": {"default": 1, "id": 7}}},
  {"node": "Stub", "id": 7, "source": ":name \"wave\"\n:returns float\n:param float speed\n:global float gTime\nSHADER {\n  return sin(gTime * speed);\n}\n"},
  {"node": "Texture", "id": 8, "width": 1, "height": 1, "type": "RGBA8", "base64": "AQIDBA=="},
  {"node": "Pass", "id": 9, "slots": {"Vertex shader": 5, "Fragment shader": 11}},
  {"node": "Stub", "id": 10, "source": ":name \"unused\"\nSHADER {\n}\n"},
  {"node": "Stub", "id": 11, "source": ":name \"flat\"\n:output vec4 fragColor\nSHADER {\n  fragColor = vec4(1.0);\n}\n"}
]})";
}

}  // namespace fixtures
