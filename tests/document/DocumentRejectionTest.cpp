// Malformed documents are refused whole: one error line naming the problem,
// a null result, and nothing of the document left alive.

#include "DocumentTestSupport.h"
#include "LogCapture.h"

#include "base/TimeListeners.h"
#include "document/DeserializeDocument.h"
#include "document/DocumentMessages.h"
#include "nodes/Document.h"
#include "nodes/DocumentField.h"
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

// Expected lines, built from the messages' tables with the arguments each
// row's document gives them.
enum Presence { Present, Missing };  // Missing: the field may also be absent

std::string Field(FieldMessage message, const char* who, const char* field, Presence presence, const char* kind) {
    return MessageLine(message, who, field, presence == Missing ? "missing or " : "", kind);
}
const FieldMessage OfNode = DocumentMessages::FieldNotOfType;
const FieldMessage OfTexture = RenderMessages::TextureFieldNotOfType;
const FieldMessage OfMesh = RenderMessages::MeshFieldNotOfType;

// The lines whose rest (RapidJSON's error text, offsets) is the parser's.
const std::size_t OpenOffset = 987654321;
const std::string NotJson =
    LineUpTo(MessageLine(DocumentMessages::DocumentNotJson, "<open>", OpenOffset), "<open>") + "*";
const std::string TooDeep =
    LineUpTo(MessageLine(DocumentMessages::DocumentNestsTooDeep, 256, OpenOffset), std::to_string(OpenOffset)) + "*";
const std::string NoNodes = MessageLine(DocumentMessages::NoNodesArray);

const Rejection Rejections[] = {
    {"not JSON", R"({"nodes": [)", NotJson},
    {"trailing text", R"({"nodes": []} x)", NotJson},
    {"empty text", "", NotJson},
    {"too deep", std::string(100000, '[') + std::string(100000, ']'), TooDeep},
    {"top level is an array", R"([{"nodes": []}])", NoNodes},
    {"no nodes", R"({"node": []})", NoNodes},
    {"nodes is an object", R"({"nodes": {}})", NoNodes},
    {"no Document node", R"({"nodes": [{"node": "Graph", "id": 1}]})", MessageLine(DocumentMessages::NoDocumentNode)},
    {"node not an object", WithNode("7"), MessageLine(DocumentMessages::NodeNotAnObject, std::size_t{1})},
    {"id missing", WithNode(R"({"node": "Float", "value": 1})"),
     Field(OfNode, "Node at index 1", "id", Missing, "a 32-bit integer")},
    {"id fraction", WithNode(R"({"node": "Float", "id": 2.0, "value": 1})"),
     Field(OfNode, "Node at index 1", "id", Missing, "a 32-bit integer")},
    {"id too large", WithNode(R"({"node": "Float", "id": 2147483648, "value": 1})"),
     Field(OfNode, "Node at index 1", "id", Missing, "a 32-bit integer")},
    {"class missing", WithNode(R"({"id": 2})"), Field(OfNode, "Node 2", "node", Missing, "a string")},
    {"class not a string", WithNode(R"({"node": 3, "id": 2})"), Field(OfNode, "Node 2", "node", Missing, "a string")},
    {"unknown class", WithNode(R"({"node": "Nothing", "id": 2})"),
     MessageLine(DocumentMessages::UnknownNodeClass, 2, "Nothing")},
    {"unknown class near a known one", WithNode(R"({"node": "Float ", "id": 2})"),
     MessageLine(DocumentMessages::UnknownNodeClassNear, 2, "Float ", "Float")},
    {"unknown class with a NUL", WithNode(R"({"node": "Float\u0000\u007f", "id": 2})"),
     MessageLine(DocumentMessages::UnknownNodeClass, 2, "Float\\x00\\x7F")},
    {"name not a string", WithNode(R"({"node": "Graph", "id": 2, "name": 5})"),
     Field(OfNode, "Node 2", "name", Present, "a string")},
    {"position without y", WithNode(R"({"node": "Graph", "id": 2, "position": {"x": 1}})"),
     Field(OfNode, "Node 2", "position", Present, "an object with numbers x, y")},
    {"slots an array", WithNode(R"({"node": "Graph", "id": 2, "slots": []})"),
     Field(OfNode, "Node 2", "slots", Present, "an object")},
    {"float value a string", WithNode(R"({"node": "Float", "id": 2, "value": "1"})"),
     Field(OfNode, "Node 2", "value", Missing, "a number")},
    {"float value missing", WithNode(R"({"node": "Float", "id": 2})"),
     Field(OfNode, "Node 2", "value", Missing, "a number")},
    {"vec3 value without z", WithNode(R"({"node": "Vec3", "id": 2, "value": {"x": 1, "y": 2}})"),
     Field(OfNode, "Node 2", "value", Missing, "an object with numbers x, y, z")},
    {"vec4 w not a number", WithNode(R"({"node": "Vec4", "id": 2, "value": {"x": 1, "y": 2, "z": 3, "w": null}})"),
     Field(OfNode, "Node 2", "value", Missing, "an object with numbers x, y, z, w")},
    {"stub without source", WithNode(R"({"node": "Stub", "id": 2})"),
     Field(OfNode, "Node 2", "source", Missing, "a string")},
    {"texture width a string",
     WithNode(R"({"node": "Texture", "id": 2, "width": "2", "height": 1, "type": "RGBA8", "base64": ""})"),
     Field(OfTexture, "Node 2", "width", Missing, "a 32-bit integer")},
    {"texture without base64", WithNode(R"({"node": "Texture", "id": 2, "width": 0, "height": 0, "type": "RGBA8"})"),
     Field(OfTexture, "Node 2", "base64", Missing, "a string")},
    {"texture negative height",
     WithNode(R"({"node": "Texture", "id": 2, "width": 2, "height": -1, "type": "RGBA8", "base64": ""})"),
     MessageLine(RenderMessages::NegativeTextureSize, 2, 2, -1)},
    {"texture size overflows",
     WithNode(R"({"node": "Texture", "id": 2, "width": 65536, "height": 65536, "type": "RGBA32F", "base64": ""})"),
     MessageLine(RenderMessages::TextureTooLarge, 2, 65536, 65536)},
    {"texture data short",
     WithNode(R"({"node": "Texture", "id": 2, "width": 2, "height": 1, "type": "RGBA8", "base64": "AQIDBAUGBw=="})"),
     MessageLine(RenderMessages::TextureDataShort, 2, 8LL, std::size_t{7})},
    {"mesh format with high bits",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 17, "vertexcount": 1, "vertices": []})"),
     MessageLine(RenderMessages::MeshFormatBits, 2, 17)},
    {"mesh format negative",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": -1, "vertexcount": 1, "vertices": []})"),
     MessageLine(RenderMessages::MeshFormatBits, 2, -1)},
    {"mesh count negative",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertexcount": -3, "vertices": []})"),
     MessageLine(RenderMessages::NegativeVertexCount, 2, -3)},
    {"mesh size overflows",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 15, "vertexcount": 2147483647, "vertices": []})"),
     MessageLine(RenderMessages::MeshTooLarge, 2, 2147483647, 44)},
    {"mesh too many numbers",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertexcount": 1, "vertices": [1, 2, 3, 4]})"),
     MessageLine(RenderMessages::TooManyVertexNumbers, 2, std::size_t{4}, 3LL)},
    {"mesh vertex not a number",
     WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertexcount": 1, "vertices": [1, "2"]})"),
     Field(OfMesh, "Node 2", "vertices", Missing, "an array of numbers")},
    {"mesh without count", WithNode(R"({"node": "Static Mesh", "id": 2, "format": 1, "vertices": []})"),
     Field(OfMesh, "Node 2", "vertexcount", Missing, "a 32-bit integer")},
    {"node slot names no node", WithNode(R"({"node": "Graph", "id": 2, "slots": {"nodes": [1, 99]}})"),
     MessageLine(DocumentMessages::SlotListNamesMissingId, 2, "nodes", 99)},
    {"node slot id a string", WithNode(R"({"node": "Graph", "id": 2, "slots": {"nodes": "1"}})"),
     MessageLine(DocumentMessages::SlotNeedsIds, 2, "nodes")},
    {"node slot given an object", WithNode(R"({"node": "Material", "id": 2, "slots": {"Solid Pass": {"id": 1}}})"),
     MessageLine(DocumentMessages::SlotNeedsIds, 2, "Solid Pass")},
    {"value slot without default", WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"id": 1}}})"),
     MessageLine(DocumentMessages::SlotNeedsDefaultNumber, 2, "Distance")},
    {"value slot given an id", WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": 1}})"),
     MessageLine(DocumentMessages::SlotNeedsDefaultNumber, 2, "Distance")},
    {"vec3 default without z",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Target": {"default": {"x": 1, "y": 2}}}})"),
     MessageLine(DocumentMessages::SlotNeedsDefaultVector, 2, "Target", "x, y, z")},
    {"value slot id a string",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"default": 1, "id": "1"}}})"),
     MessageLine(DocumentMessages::SlotIdNotNumber, 2, "Distance")},
    {"value slot names no node",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"default": 1, "id": 7.5}}})"),
     MessageLine(DocumentMessages::SlotNamesMissingId, 2, "Distance", 7.5)},
    {"value slot id beyond int",
     WithNode(R"({"node": "Camera", "id": 2, "slots": {"Distance": {"default": 1, "id": 1e20}}})"),
     MessageLine(DocumentMessages::SlotNamesMissingId, 2, "Distance", 1e20)},
    {"string slot default a number", WithNode(R"({"node": "Test Probe", "id": 2, "slots": {"Label": {"default": 1}}})"),
     MessageLine(DocumentMessages::SlotNeedsDefaultString, 2, "Label")},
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
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{MessageLine(DocumentMessages::NoDocumentText)}));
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
                                        MessageLine(DocumentMessages::SlotListNamesMissingId, 7, "Children", 8)}));
    EXPECT_EQ(TimeListeners().Size(), timeListeners);
    EXPECT_EQ(TestProbe::Live(), probes);  // the replaced duplicate too
    // The time listeners do not call into destroyed nodes.
    BroadcastTime(1.0f);
}

}  // namespace
