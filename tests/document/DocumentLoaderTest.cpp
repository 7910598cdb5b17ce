// Loading well-formed documents: the two passes, stored values, slot
// settings by kind, connections by id, textures and meshes on the GPU.

#include "DocumentTestSupport.h"
#include "LogCapture.h"

#include "base/TimeListeners.h"
#include "document/DeserializeDocument.h"
#include "document/DocumentMessages.h"
#include "drawing/Texture.h"
#include "drawing/VertexBuffer.h"
#include "nodes/Document.h"
#include "nodes/FloatsToVec3Node.h"
#include "nodes/Graph.h"
#include "nodes/NodesMessages.h"
#include "nodes/TimeNode.h"
#include "render/Drawable.h"
#include "render/MeshNode.h"
#include "render/RenderMessages.h"
#include "shaders/StubNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The three info lines every successful load writes: one at the start of the node pass, one at the
// start of the connection pass and one at the end. Errors and warnings appear between them, in the
// pass that finds them.
const std::string NodesLine = MessageLine(DocumentMessages::LoadingNodes);
const std::string ConnectionsLine = MessageLine(DocumentMessages::LoadingConnections);
const std::string DoneLine = MessageLine(DocumentMessages::LoadingDone);

// Returns null when the node is not a T. ASSERT_NE on the result therefore also checks the node's
// class.
template <typename T>
T* As(Node* node) {
    return dynamic_cast<T*>(node);
}

StaticValueNode<NodeTypes::Float>* FloatNode(Node* node) { return As<StaticValueNode<NodeTypes::Float>>(node); }

// Loaded documents are freed with the test, so the leak checker sees only real leaks.
std::unique_ptr<Document> Load(const char* text) { return std::unique_ptr<Document>(DeserializeDocument(text)); }

// Graph 2 lists nodes 3 and 4, and Floats To Vec3 refers to 3 in a slot, all before those nodes
// could have been resolved. The document only loads because connections are made in a second pass,
// after every node exists.
TEST(DocumentLoader, LoadsTheExampleWithForwardReferencesInLogOrder) {
    LogCapture log;
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4]}},
        {"node": "Float", "id": 3, "name": "ido", "position": {"x": 10.7, "y": -20.2}, "value": 0.5},
        {"node": "Floats To Vec3", "id": 4, "slots": {"X": {"default": 1.0, "id": 3}, "Y": {"default": 7}, "Z": {"default": 0.0}}}
    ], "editor": {"zoom": 2}})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{NodesLine, ConnectionsLine, DoneLine}));
    EXPECT_EQ(log.Lines()[0].level, LogInfo);

    Graph* graph = root->GetFirstGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetNodes().size(), 2u);
    auto* ido = FloatNode(graph->GetNodes()[0]);
    ASSERT_NE(ido, nullptr);
    EXPECT_EQ(ido->GetName(), "ido");
    // The stored position is rounded down: 10.7 becomes 10 and -20.2 becomes -21.
    EXPECT_EQ(ido->GetPosition().x, 10.0f);
    EXPECT_EQ(ido->GetPosition().y, -21.0f);
    EXPECT_EQ(ido->GetValue(), 0.5f);
    // FindNode looks up by the "name" field, and returns the same node that the graph holds.
    EXPECT_EQ(root->FindNode("ido"), ido);

    auto* vec = As<FloatsToVec3Node>(graph->GetNodes()[1]);
    ASSERT_NE(vec, nullptr);
    // A slot entry with both "default" and "id" sets both: the slot is connected to node 3 and
    // still keeps 1 as its default.
    EXPECT_EQ(vec->GetX().GetConnected(), ido);
    EXPECT_EQ(vec->GetX().GetDefault().GetValue(), 1.0f);
    EXPECT_TRUE(vec->GetY().IsDefault());
    EXPECT_EQ(vec->GetY().GetDefault().GetValue(), 7.0f);
    // x comes from the connected node's 0.5, not the default 1. y has no connection, so it takes
    // its default of 7.
    EXPECT_EQ(vec->GetValue().x, 0.5f);
    EXPECT_EQ(vec->GetValue().y, 7.0f);
}

TEST(DocumentLoader, NodeWithoutSlotsKeepsDefaultsAndClassValuesAreExact) {
    // TimeListeners is shared across tests, so the check compares against the count before
    // loading. The Time node adds exactly one listener.
    const std::size_t timeListeners = TimeListeners().Size();
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": 2}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7]}},
        {"node": "Float", "id": 3, "value": 1},
        {"node": "Time", "id": 4, "value": 5.0},
        {"node": "Vec3", "id": 5, "value": {"x": 1, "y": 2.5, "z": -3}},
        {"node": "Vec4", "id": 6, "value": {"x": 1, "y": 2, "z": 3, "w": 1e300}},
        {"node": "Drawable", "id": 7, "value": 3}
    ]})");
    ASSERT_NE(root, nullptr);
    const auto& nodes = root->GetFirstGraph()->GetNodes();
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(FloatNode(nodes[0])->GetValue(), 1.0f);
    // A Time node is a float value node but not of the "Float" class: no "value".
    ASSERT_NE(As<TimeNode>(nodes[1]), nullptr);
    // A "value" key on a Time node is ignored: the node keeps 0.
    EXPECT_EQ(As<TimeNode>(nodes[1])->GetValue(), 0.0f);
    EXPECT_EQ(TimeListeners().Size(), timeListeners + 1);
    const vec3 v3 = As<StaticValueNode<NodeTypes::Vec3>>(nodes[2])->GetValue();
    EXPECT_EQ(v3.x, 1.0f);
    EXPECT_EQ(v3.y, 2.5f);
    EXPECT_EQ(v3.z, -3.0f);
    const vec4 v4 = As<StaticValueNode<NodeTypes::Vec4>>(nodes[3])->GetValue();
    EXPECT_EQ(v4.z, 3.0f);
    // 1e300 is beyond the float range and becomes infinity rather than an error.
    EXPECT_TRUE(std::isinf(v4.w));  // beyond the float range
    auto* drawable = As<Drawable>(nodes[4]);
    ASSERT_NE(drawable, nullptr);
    // "value" means nothing to a Drawable. Its slots stay unconnected and Move keeps its default.
    for (Slot* slot : {SlotNamed(*drawable, "Mesh"), SlotNamed(*drawable, "Material")})
        EXPECT_EQ(slot->GetConnected(), nullptr);
    EXPECT_TRUE(drawable->GetMoveSlot().IsDefault());
}

// Node 3 and node 5 each appear twice. The graph's list [5, 3] resolves to the later node of each
// id.
TEST(DocumentLoader, LaterDuplicateIdTakesTheConnectionsAndBothSlotEntries) {
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [5, 3]}},
        {"node": "Float", "id": 3, "name": "first", "value": 1},
        {"node": "Floats To Vec3", "id": 5, "name": "early", "slots": {"X": {"default": 4}, "Y": {"default": 6}}},
        {"node": "Float", "id": 3, "name": "second", "value": 2},
        {"node": "Floats To Vec3", "id": 5, "name": "late", "slots": {"Y": {"default": 8, "id": 3}}}
    ]})");
    ASSERT_NE(root, nullptr);
    const auto& nodes = root->GetFirstGraph()->GetNodes();
    ASSERT_EQ(nodes.size(), 2u);
    // nodes[0] is the later id-5 node and nodes[1] the later id-3 node, in the order the graph
    // lists them.
    auto* late = As<FloatsToVec3Node>(nodes[0]);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetName(), "late");
    EXPECT_EQ(nodes[1]->GetName(), "second");
    // Both entries under id 5 were applied to the later node, in file order.
    EXPECT_EQ(late->GetX().GetDefault().GetValue(), 4.0f);
    EXPECT_EQ(late->GetY().GetDefault().GetValue(), 8.0f);
    EXPECT_EQ(late->GetY().GetConnected(), nodes[1]);
    // The earlier duplicates are neither in the graph nor found by name.
    EXPECT_EQ(root->FindNode("first"), nullptr);
    EXPECT_EQ(root->FindNode("early"), nullptr);
}

// Both Document nodes load and the last one becomes the root. Graph 3 exists but is not in that
// root's "graphs" slot, so the root has no first graph.
TEST(DocumentLoader, LastDocumentNodeIsTheRoot) {
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "name": "one"},
        {"node": "Document", "id": 2, "name": "two"},
        {"node": "Graph", "id": 3}
    ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "two");
    EXPECT_EQ(root->GetFirstGraph(), nullptr);
}

TEST(DocumentLoader, SlotSettingsByKind) {
    LogCapture log;
    // TestProbe::Live counts the live probe nodes. An increase of exactly one shows that the Test
    // Probe class was built once.
    const int probes = TestProbe::Live();
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7]}},
        {"node": "Test Probe", "id": 3, "slots": {"Label": {"default": "hello", "id": 4}, "Items": []}},
        {"node": "Vec3", "id": 4, "value": {"x": 9, "y": 9, "z": 9}},
        {"node": "Drawable", "id": 5, "slots": {
            "Move": {"default": {"x": 1, "y": 2, "z": 3}},
            "Rotate": {"default": {"x": 0, "y": 0, "z": 1}, "id": 4},
            "Instances": {"default": 2, "id": 4.9},
            "Children": [6, 6]}},
        {"node": "Drawable", "id": 6},
        {"node": "Float", "id": 7, "value": 3}
    ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(TestProbe::Live(), probes + 1);
    const auto& nodes = root->GetFirstGraph()->GetNodes();
    auto* probe = As<TestProbe>(nodes[0]);
    ASSERT_NE(probe, nullptr);
    // A string slot takes its default; an "id" there is not read.
    EXPECT_EQ(probe->Label().GetDefault().GetValue(), "hello");
    EXPECT_TRUE(probe->Label().IsDefault());
    EXPECT_TRUE(probe->Items().GetConnections().empty());

    auto* drawable = As<Drawable>(nodes[2]);
    ASSERT_NE(drawable, nullptr);
    EXPECT_TRUE(drawable->GetMoveSlot().IsDefault());
    EXPECT_EQ(drawable->GetMoveSlot().GetDefault().GetValue().z, 3.0f);
    auto* rotate = static_cast<ValueSlot<NodeTypes::Vec3>*>(SlotNamed(*drawable, "Rotate"));
    EXPECT_EQ(rotate->GetConnected(), nodes[1]);
    EXPECT_EQ(rotate->GetDefault().GetValue().z, 1.0f);
    // 4.9 is truncated to 4, a vec3 node: refused by the float slot, which
    // keeps its new default.
    auto* instances = static_cast<ValueSlot<NodeTypes::Float>*>(SlotNamed(*drawable, "Instances"));
    EXPECT_TRUE(instances->IsDefault());
    EXPECT_EQ(instances->GetDefault().GetValue(), 2.0f);
    EXPECT_TRUE(log.Has(MessageLine(NodesMessages::FloatSlotTypeMismatch)));
    // The second connection of the same child is refused by the slot.
    EXPECT_EQ(drawable->GetChildrenSlot().GetConnections().size(), 1u);
    EXPECT_TRUE(log.Has(MessageLine(NodesMessages::AlreadyConnected)));
    // The float mismatch and the repeated child are the only two errors. The last line is still
    // the done line, so slot errors do not stop the load.
    EXPECT_EQ(log.Count(LogError), 2);
    EXPECT_EQ(log.Texts().back(), DoneLine);
}

// "x" differs from "X" only in case, so the unknown-slot line is followed by a suggestion.
// "Source" has no near name and gets only the first line.
TEST(DocumentLoader, UnknownSlotIsReportedAndSkippedInItsPlace) {
    LogCapture log;
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3]}},
        {"node": "Floats To Vec3", "id": 3, "slots": {"X": {"default": 1}, "x": {"default": 5}, "Source": 3, "Z": {"default": 3}}}
    ]})");
    ASSERT_NE(root, nullptr);
    // Slot messages appear in the connection pass, between its opening line and the done line.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{NodesLine, ConnectionsLine, MessageLine(DocumentMessages::NoSuchSlot, "x"),
                                        MessageLine(DocumentMessages::NoSuchSlotNear, 3, "x", "X"),
                                        MessageLine(DocumentMessages::NoSuchSlot, "Source"), DoneLine}));
    auto* vec = As<FloatsToVec3Node>(root->GetFirstGraph()->GetNodes()[0]);
    EXPECT_EQ(vec->GetX().GetDefault().GetValue(), 1.0f);
    // Z's default 3 is still applied, after the two unknown slots. A skipped slot does not end the
    // node's entries.
    EXPECT_EQ(vec->GetZ().GetDefault().GetValue(), 3.0f);
}

// Text quoted from the document is quoted whole: a NUL byte or a control
// character inside it is shown escaped, not where the message stops.
TEST(DocumentLoader, QuotedTextShowsControlCharactersEscaped) {
    LogCapture log;
    // The JSON escapes put a NUL and an ESC byte into the texture type, and a NUL, a newline and a
    // backslash into the slot key. The log must show these as \x00, \x1B, \x0A and a doubled
    // backslash.
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4]}},
        {"node": "Texture", "id": 3, "width": 1, "height": 1, "type": "RGBA8\u0000\u001b[2Jx", "base64": ""},
        {"node": "Float", "id": 4, "value": 1, "slots": {"Val\u0000ue\n\\": {"default": 1}}}
    ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  NodesLine, MessageLine(RenderMessages::UnknownTextureType, "RGBA8\\x00\\x1B[2Jx"), ConnectionsLine,
                  MessageLine(DocumentMessages::NoSuchSlot, "Val\\x00ue\\x0A\\\\"), DoneLine}));
}

TEST(DocumentLoader, StubTakesItsSourceAndParameterSlots) {
    // Stub 3's source declares the parameters amount (float) and offset (vec2), which become its
    // slots. Stub 4 declares that it returns a float, so it can feed amount. Float node 5 cannot
    // feed offset.
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5]}},
        {"node": "Stub", "id": 3, "name": "tint", "source": ":name \"tint\"\n:param float amount\n:param vec2 offset\n:output vec4 fragColor\nSHADER {\n  fragColor = vec4(amount);\n}\n",
         "slots": {"amount": {"default": 0.25, "id": 4}, "offset": {"default": {"x": 1, "y": 2}, "id": 5}}},
        {"node": "Stub", "id": 4, "source": ":name \"wave\"\n:returns float\nSHADER {\n  return 1.0;\n}\n"},
        {"node": "Float", "id": 5, "value": 3}
    ]})");
    ASSERT_NE(root, nullptr);
    auto* tint = As<StubNode>(root->FindNode("tint"));
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(tint->GetMetadata(), nullptr);
    auto* amount = static_cast<ValueSlot<NodeTypes::Float>*>(tint->GetParamSlot("amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetConnected(), root->GetFirstGraph()->GetNodes()[1]);  // a stub feeds it
    EXPECT_EQ(amount->GetDefault().GetValue(), 0.25f);
    // A vec2 slot refuses the float node and keeps its default.
    auto* offset = static_cast<ValueSlot<NodeTypes::Vec2>*>(tint->GetParamSlot("offset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_TRUE(offset->IsDefault());
    EXPECT_EQ(offset->GetDefault().GetValue().y, 2.0f);
}

TEST(DocumentLoader, TextureIsDecodedAndUploaded) {
    LogCapture log;
    // A 2×1 RGBA8 texture needs 2·1·4 = 8 bytes. The checks below require byteSize 8 and the
    // pixels 01 to 08.
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4]}},
        {"node": "Texture", "id": 3, "width": 2, "height": 1, "type": "RGBA8", "base64": "AQIDBAUGBwgJ"},
        {"node": "Texture", "id": 4, "width": 2, "height": 1, "type": "rgba8", "base64": ""},
        {"node": "Graph", "id": 5, "slots": {"nope": {}}}
    ]})");
    ASSERT_NE(root, nullptr);
    // The unknown type is reported in the first pass, the slot in the second.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{NodesLine, MessageLine(RenderMessages::UnknownTextureType, "rgba8"),
                                        ConnectionsLine, MessageLine(DocumentMessages::NoSuchSlot, "nope"), DoneLine}));
    const auto& nodes = root->GetFirstGraph()->GetNodes();
    Texture* texture = As<StaticValueNode<NodeTypes::Texture>>(nodes[0])->GetValue();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format, TextureFormatRGBA8);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 1);
    ASSERT_EQ(texture->byteSize, 8);
    const std::string expected("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    EXPECT_EQ(std::string(static_cast<const char*>(texture->pixels), 8), expected);
    ASSERT_NE(texture->texture, 0u);
    // The texture was uploaded, since reading it back from the GPU gives the same eight bytes.
    EXPECT_EQ(ReadGpuTextureBGRA8(texture->texture, 2, 1), expected);

    Texture* unknown = As<StaticValueNode<NodeTypes::Texture>>(nodes[1])->GetValue();
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->format, TextureFormatUnknown);
    EXPECT_EQ(unknown->pixels, nullptr);
    EXPECT_EQ(unknown->byteSize, 0);
}

TEST(DocumentLoader, MeshVerticesFillTheBufferAndTheRestIsZero) {
    auto root = Load(R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4]}},
        {"node": "Static Mesh", "id": 3, "format": 3, "vertexcount": 2, "vertices": [1, 2, 3, 4, 5, 6, 7, 8.5]},
        {"node": "Static Mesh", "id": 4, "format": 0, "vertexcount": 0, "vertices": []}
    ]})");
    ASSERT_NE(root, nullptr);
    const auto& nodes = root->GetFirstGraph()->GetNodes();
    VertexBuffer* buffer = As<StaticMeshNode>(nodes[0])->GetVertexBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Format()->Mask(), 3);
    EXPECT_EQ(buffer->VertexCount(), 2);
    ASSERT_EQ(buffer->ByteSize(), 40);  // 2 x (vec3 + vec2)
    const std::string bytes = ReadGpuBuffer(buffer->GpuBuffer(), 40);
    float floats[10];
    std::memcpy(floats, bytes.data(), sizeof floats);
    const float expected[10] = {1, 2, 3, 4, 5, 6, 7, 8.5f, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(floats[i], expected[i]) << "float " << i;

    VertexBuffer* empty = As<StaticMeshNode>(nodes[1])->GetVertexBuffer();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->VertexCount(), 0);
}

TEST(DocumentLoader, NestingUpToTheLimitInIgnoredKeysIsAccepted) {
    // 250 nested arrays inside the top-level object make 251 levels. The "extra" key means nothing
    // to the loader, but it is still parsed, so the nesting limit must allow this depth.
    std::string deep(250, '[');
    deep += std::string(250, ']');
    const std::string text = R"({"extra": )" + deep + R"(, "nodes": [{"node": "Document", "id": 1}]})";
    // The returned unique_ptr is a temporary: the document is checked and then freed in the same
    // statement.
    EXPECT_NE(Load(text.c_str()), nullptr);
}

}  // namespace
