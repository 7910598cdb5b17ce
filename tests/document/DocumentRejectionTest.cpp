// Malformed documents are refused whole: one error line naming the problem,
// a null result, and nothing of the document left alive.

#include "DocumentTestSupport.h"
#include "LogCapture.h"

#include "base/TimeListeners.h"
#include "document/DeserializeDocument.h"
#include "document/DocumentMessages.h"
#include "nodes/Document.h"
#include "render/RenderMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Rejection {
    const char* what;
    std::string text;
    std::string line;  // the one error line; a trailing '*' matches any rest
};

void PrintTo(const Rejection& r, std::ostream* os) { *os << r.what; }

const char* const Head = R"({"nodes": [{"node": "Document", "id": 1}, )";

std::string WithNode(const std::string& node) { return Head + node + "]}"; }

// The prefixes of the checks; each row spells out its text (a trailing '*'
// matches any rest).
const std::string Node_ = MessagePrefix(DocumentMessages::FieldNotOfType);
const std::string Texture_ = MessagePrefix(RenderMessages::TextureFieldNotOfType);
const std::string Mesh_ = MessagePrefix(RenderMessages::MeshFieldNotOfType);
const std::string Member_ = MessagePrefix(DocumentMessages::SlotIdNotNumber);
const std::string Ids_ = MessagePrefix(DocumentMessages::SlotNeedsIds);
const std::string Load_ = MessagePrefix(DocumentMessages::NoDocumentText);

const Rejection Rejections[] = {
    {"not JSON", R"({"nodes": [)", Load_ + "Document is not valid JSON: *"},
    {"trailing text", R"({"nodes": []} x)", Load_ + "Document is not valid JSON: *"},
    {"empty text", "", Load_ + "Document is not valid JSON: *"},
    {"too deep", std::string(100000, '[') + std::string(100000, ']'),
     Load_ + "Document nests deeper than 256 levels (offset *"},
    {"top level is an array", R"([{"nodes": []}])", Load_ + "Document has no \"nodes\" array"},
    {"no nodes", R"({"node": []})", Load_ + "Document has no \"nodes\" array"},
    {"nodes is an object", R"({"nodes": {}})", Load_ + "Document has no \"nodes\" array"},
    {"no Document node", R"({"nodes": [{"node": "Graph", "id": 1}]})", MessageLine(DocumentMessages::NoDocumentNode)},
    {"node not an object", WithNode("7"), Node_ + "Node at index 1 is not an object"},
    {"id missing", WithNode(R"({"node": "Float", "value": 1})"),
     Node_ + "Node at index 1: \"id\" is missing or not a 32-bit integer"},
    {"id fraction", WithNode(R"({"node": "Float", "id": 2.0, "value": 1})"),
     Node_ + "Node at index 1: \"id\" is missing or not a 32-bit integer"},
    {"id too large", WithNode(R"({"node": "Float", "id": 2147483648, "value": 1})"),
     Node_ + "Node at index 1: \"id\" is missing or not a 32-bit integer"},
    {"class missing", WithNode(R"({"id": 2})"), Node_ + "Node 2: \"node\" is missing or not a string"},
    {"class not a string", WithNode(R"({"node": 3, "id": 2})"), Node_ + "Node 2: \"node\" is missing or not a string"},
    {"unknown class", WithNode(R"({"node": "Float ", "id": 2})"), Node_ + "Node 2: unknown node class \"Float \""},
    {"unknown class with a NUL", WithNode(R"({"node": "Float\u0000\u007f", "id": 2})"),
     Node_ + "Node 2: unknown node class \"Float\\x00\\x7F\""},
    {"name not a string", WithNode(R"({"node": "Graph", "id": 2, "name": 5})"),
     Node_ + "Node 2: \"name\" is not a string"},
    {"position without y", WithNode(R"({"node": "Graph", "id": 2, "position": {"x": 1}})"),
     Node_ + "Node 2: \"position\" is not an object with numbers x, y"},
    {"slots an array", WithNode(R"({"node": "Graph", "id": 2, "slots": []})"),
     Node_ + "Node 2: \"slots\" is not an object"},
    {"float value a string", WithNode(R"({"node": "Float", "id": 2, "value": "1"})"),
     Node_ + "Node 2: \"value\" is missing or not a number"},
    {"float value missing", WithNode(R"({"node": "Float", "id": 2})"),
     Node_ + "Node 2: \"value\" is missing or not a number"},
    {"vec3 value without z", WithNode(R"({"node": "Vec3", "id": 2, "value": {"x": 1, "y": 2}})"),
     Node_ + "Node 2: \"value\" is missing or not an object with numbers x, y, z"},
    {"vec4 w not a number", WithNode(R"({"node": "Vec4", "id": 2, "value": {"x": 1, "y": 2, "z": 3, "w": null}})"),
     Node_ + "Node 2: \"value\" is missing or not an object with numbers x, y, z, w"},
    {"stub without source", WithNode(R"({"node": "Stub", "id": 2})"),
     Node_ + "Node 2: \"source\" is missing or not a string"},
    {"texture width a string",
     WithNode(R"({"node": "Texture", "id": 2, "width": "2", "height": 1, "type": "RGBA8", "base64": ""})"),
     Texture_ + "Node 2: \"width\" is missing or not a 32-bit integer"},
    {"texture without base64", WithNode(R"({"node": "Texture", "id": 2, "width": 0, "height": 0, "type": "RGBA8"})"),
     Texture_ + "Node 2: \"base64\" is missing or not a string"},
    {"texture negative height",
     WithNode(R"({"node": "Texture", "id": 2, "width": 2, "height": -1, "type": "RGBA8", "base64": ""})"),
     Texture_ + "Node 2: texture size 2 x -1 is negative"},
    {"texture size overflows",
     WithNode(R"({"node": "Texture", "id": 2, "width": 65536, "height": 65536, "type": "RGBA32F", "base64": ""})"),
     Texture_ + "Node 2: texture of 65536 x 65536 pixels is too large"},
    {"texture data short",
     WithNode(R"({"node": "Texture", "id": 2, "width": 2, "height": 1, "type": "RGBA8", "base64": "AQIDBAUGBw=="})"),
     Texture_ + "Node 2: texture needs 8 bytes but its base64 decodes to 7"},
    {"mesh format with high bits",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 17, "vertexcount": 1, "vertices": []})"),
     Mesh_ + "Node 2: mesh format 17 has bits above 3"},
    {"mesh format negative",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": -1, "vertexcount": 1, "vertices": []})"),
     Mesh_ + "Node 2: mesh format -1 has bits above 3"},
    {"mesh count negative",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertexcount": -3, "vertices": []})"),
     Mesh_ + "Node 2: negative vertex count -3"},
    {"mesh size overflows",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 15, "vertexcount": 2147483647, "vertices": []})"),
     Mesh_ + "Node 2: 2147483647 vertices of 44 bytes are too large"},
    {"mesh too many numbers",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertexcount": 1, "vertices": [1, 2, 3, 4]})"),
     Mesh_ + "Node 2: 4 vertex numbers are more than the 3 the buffer holds"},
    {"mesh vertex not a number",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertexcount": 1, "vertices": [1, "2"]})"),
     Mesh_ + "Node 2: \"vertices\" is missing or not an array of numbers"},
    {"mesh without count", WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertices": []})"),
     Mesh_ + "Node 2: \"vertexcount\" is missing or not a 32-bit integer"},
    {"node slot names no node", WithNode(R"({"node": "Graph", "id": 2, "slots": {"nodes": [1, 99]}})"),
     Ids_ + "Node 2: slot \"nodes\" names id 99, which no node has"},
    {"node slot id a string", WithNode(R"({"node": "Graph", "id": 2, "slots": {"nodes": "1"}})"),
     Ids_ + "Node 2: slot \"nodes\" needs an id or an array of ids"},
    {"node slot given an object", WithNode(R"({"node": "Material", "id": 2, "slots": {"Solid Pass": {"id": 1}}})"),
     Ids_ + "Node 2: slot \"Solid Pass\" needs an id or an array of ids"},
    {"value slot without default", WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"id": 1}}})"),
     Member_ + "Node 2: slot \"Distance\" needs {\"default\": number}"},
    {"value slot given an id", WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": 1}})"),
     Member_ + "Node 2: slot \"Distance\" needs {\"default\": number}"},
    {"vec3 default without z",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Target": {"default": {"x": 1, "y": 2}}}})"),
     Member_ + "Node 2: slot \"Target\" needs {\"default\": {x, y, z}}"},
    {"value slot id a string",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"default": 1, "id": "1"}}})"),
     Member_ + "Node 2: slot \"Distance\": \"id\" is not a number"},
    {"value slot names no node",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"default": 1, "id": 7.5}}})"),
     Member_ + "Node 2: slot \"Distance\" names id 7.5, which no node has"},
    {"value slot id beyond int",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"default": 1, "id": 1e20}}})"),
     Member_ + "Node 2: slot \"Distance\" names id 1e+20, which no node has"},
    {"string slot default a number", WithNode(R"({"node": "Test Probe", "id": 2, "slots": {"Label": {"default": 1}}})"),
     Member_ + "Node 2: slot \"Label\" needs {\"default\": string}"},
};

class DocumentRejection : public ::testing::TestWithParam<Rejection> {};

bool Matches(const std::string& line, const std::string& pattern) {
    if (!pattern.empty() && pattern.back() == '*')
        return line.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return line == pattern;
}

TEST_P(DocumentRejection, OneErrorLineAndNoResult) {
    const Rejection& r = GetParam();
    LogCapture log;
    EXPECT_EQ(DeserializeDocument(r.text.c_str()), nullptr);
    ASSERT_EQ(log.Count(LogError), 1) << ::testing::PrintToString(log.Texts());
    for (const CapturedLine& line : log.Lines()) {
        if (line.level == LogError)
            EXPECT_TRUE(Matches(line.utf8, r.line)) << line.utf8 << "\nwanted " << r.line;
        else
            EXPECT_NE(line.utf8.find("Loading"), std::string::npos) << line.utf8;
        EXPECT_EQ(line.utf8.find("Loading done."), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, DocumentRejection, ::testing::ValuesIn(Rejections));

TEST(DocumentRejection, NullTextIsRefused) {
    LogCapture log;
    EXPECT_EQ(DeserializeDocument(nullptr), nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{Load_ + "No document text"}));
}

TEST(DocumentRejection, NodesMadeBeforeTheRefusalAreDestroyed) {
    const std::size_t timeListeners = TimeListeners().Size();
    const int probes = TestProbe::Live();
    LogCapture log;
    // Everything up to the second pass is well formed: the refusal comes from
    // a connection to an id that no node has, after every node exists.
    EXPECT_EQ(DeserializeDocument(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7]}},
        {"node": "Time", "id": 3},
        {"node": "Test Probe", "id": 4},
        {"node": "Test Probe", "id": 4},
        {"node": "Static Mesh", "id": 5, "format": 1, "vertexcount": 3, "vertices": [0, 0, 0]},
        {"node": "Texture", "id": 6, "width": 1, "height": 1, "type": "RGBA8", "base64": "AQIDBA=="},
        {"node": "Drawable", "id": 7, "slots": {"Mesh": 5, "Children": [8]}}
    ]})"),
              nullptr);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{MessageLine(DocumentMessages::LoadingNodes),
                                        MessageLine(DocumentMessages::DuplicateNodeId, 4, 4u, 3u),
                                        MessageLine(RenderMessages::FewerVertexNumbers, 5, 3, 9LL, std::size_t{3}, 1),
                                        MessageLine(DocumentMessages::LoadingConnections),
                                        Ids_ + "Node 7: slot \"Children\" names id 8, which no node has"}));
    EXPECT_EQ(TimeListeners().Size(), timeListeners);
    EXPECT_EQ(TestProbe::Live(), probes);  // the replaced duplicate too
    // The time listeners do not call into destroyed nodes.
    BroadcastTime(1.0f);
}

}  // namespace
