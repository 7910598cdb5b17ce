// Tracks bound to a small document and written: components of vec3 and vec4
// values ("Tint.w"), and whole vectors keyed with arrays.

#include "player/TrackWriter.h"

#include "document/DeserializeDocument.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "nodes/Document.h"
#include "player/Timeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Five nodes under one graph: "colour", a Vec4 node holding (1, 2, 3, 4); "s", a stub with a vec4
// param Tint and a vec3 param Offset; and "v", a Vec3 node. Tracks below name these by node name,
// plus an optional slot and component.
const char* const Nodes = R"({"nodes": [
  {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
  {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5]}},
  {"node": "Vec4", "id": 3, "name": "colour", "value": {"x": 1, "y": 2, "z": 3, "w": 4}},
  {"node": "Stub", "id": 4, "name": "s", "source": ":name \"s\"\n:param vec4 Tint\n:param vec3 Offset\n:returns vec4\nSHADER {\n  return Tint + vec4(Offset, 0.0);\n}\n"},
  {"node": "Vec3", "id": 5, "name": "v", "value": {"x": 1, "y": 2, "z": 3}}
]})";

class TrackWriterTest : public ::testing::Test {
protected:
    // The globals Device and Resources point at this fixture's null device and resource manager
    // before the document is deserialized. TearDown frees the document before clearing them, so
    // the document never outlives the objects it was built against.
    void SetUp() override {
        Device = &device;
        Resources = &resources;
        // The length is passed explicitly. If deserializing returns null, the ASSERT stops SetUp
        // and the test body does not run.
        document.reset(DeserializeDocument(Nodes, std::char_traits<char>::length(Nodes)));
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        document.reset();
        Device = nullptr;
        Resources = nullptr;
    }

    // A track of two keys, at 0 and 10 s, each of `width` numbers, the first
    // linear.
    static TimelineTrack Track(const std::string& node, const std::string& value, int width) {
        TimelineTrack track;
        track.node = node;
        track.value = value;
        track.width = width;
        TimelineKey a;
        TimelineKey b;
        b.time = 10.0f;
        // Key a holds zeros at time 0, and key b holds 10·(c+1) at time 10. With width 4, b is
        // (10, 20, 30, 40). Linear interpolation at 5 s then gives (5, 10, 15, 20).
        for (int c = 0; c < width; ++c) {
            a.SetComponent(c, 0.0f);
            b.SetComponent(c, 10.0f * static_cast<float>(c + 1));
        }
        // Only the first key carries an interpolation. It governs the span from a to b, which is
        // the only span a two-key track has.
        a.interpolation = Interpolation::Linear;
        track.keys = {a, b};
        return track;
    }

    // "d.vyn" is the document name that appears in refusal texts. When binding is refused, the
    // result is null and `missing` receives the reason.
    std::unique_ptr<TrackWriter> Bind(const TimelineTrack& track, std::string& missing) {
        return TrackWriter::Bind(track, *document, "d.vyn", missing);
    }

    // Looks the node up by name, scans its slots for the one whose name matches, and returns the
    // node connected to that slot cast to ValueNode<N>. It yields null if no slot matches or the
    // connected node is of another type. FindNode's result is dereferenced unchecked, so the node
    // must exist.
    template <NodeType N>
    ValueNode<N>* Behind(const char* node, const char* slot) {
        for (Slot* s : document->FindNode(node)->GetSlots())
            if (s->GetNameText() == slot)
                return dynamic_cast<ValueNode<N>*>(s->GetConnected());
        return nullptr;
    }

    DrawingNull device;
    ResourceManager resources;
    std::unique_ptr<Document> document;
};

}  // namespace

// One component: at 5 s the single-number track gives 0 + 10·0.5 = 5. That value lands in w of the
// value node behind slot Tint, while x keeps its earlier value.
TEST_F(TrackWriterTest, WritesOneComponentOfAVec4) {
    std::string missing;
    std::unique_ptr<TrackWriter> writer = Bind(Track("s", "Tint.w", 1), missing);
    ASSERT_NE(writer, nullptr) << missing;
    writer->Write(5.0f, 10.0f);
    const vec4 tint = Behind<NodeTypes::Vec4>("s", "Tint")->GetValue();
    EXPECT_EQ(tint.w, 5.0f);
    EXPECT_EQ(tint.x, 0.0f);  // the stub's default, kept

    // An empty value binds the node itself. A width-4 track replaces colour's (1, 2, 3, 4) with
    // the interpolated (5, 10, 15, 20).
    writer = Bind(Track("colour", "", 4), missing);
    ASSERT_NE(writer, nullptr) << missing;
    writer->Write(5.0f, 10.0f);
    const vec4 colour = static_cast<ValueNode<NodeTypes::Vec4>*>(document->FindNode("colour"))->GetValue();
    EXPECT_EQ(colour.x, 5.0f);
    EXPECT_EQ(colour.y, 10.0f);
    EXPECT_EQ(colour.z, 15.0f);
    EXPECT_EQ(colour.w, 20.0f);
}

// Whole vectors: Tint at 10 s is key b exactly, (10, 20, 30, 40). Offset at 2 s is a fifth of (10,
// 20, 30), giving (2, 4, 6).
TEST_F(TrackWriterTest, WritesWholeVectorsFromArrayKeys) {
    std::string missing;
    std::unique_ptr<TrackWriter> tint = Bind(Track("s", "Tint", 4), missing);
    ASSERT_NE(tint, nullptr) << missing;
    std::unique_ptr<TrackWriter> offset = Bind(Track("s", "Offset", 3), missing);
    ASSERT_NE(offset, nullptr) << missing;
    tint->Write(10.0f, 10.0f);
    offset->Write(2.0f, 10.0f);
    const vec4 t = Behind<NodeTypes::Vec4>("s", "Tint")->GetValue();
    EXPECT_EQ(t.x, 10.0f);
    EXPECT_EQ(t.w, 40.0f);
    const vec3 o = Behind<NodeTypes::Vec3>("s", "Offset")->GetValue();
    EXPECT_EQ(o.x, 2.0f);
    EXPECT_EQ(o.y, 4.0f);
    EXPECT_EQ(o.z, 6.0f);
}

// The refused cases are: a whole vec4 keyed with 3 numbers; a component track whose keys are not
// single numbers (1 number for a vec3's .w, 4 for .x); and whole-node tracks whose width implies
// another node type. In the last group, 4 asks for Vec4 on a Vec3 node, and 1 asks for Float on a
// Vec4 node.
TEST_F(TrackWriterTest, ATrackWhoseWidthDoesNotFitItsValueIsRefused) {
    struct Case {
        const char* node;
        const char* value;
        int width;
        const char* missing;
    };
    const Case cases[] = {
        {"s", "Tint", 3,
         "slot \"Tint\" of \"s\" in d.vyn holds a vec4 and its keys hold 3 numbers; a track writes a float value, one "
         "component (.x, .y, .z, .w) of a vector value, or a whole vec3 or vec4 value from keys of 3 or 4 numbers"},
        {"s", "Offset.w", 1,
         "slot \"Offset\" of \"s\" in d.vyn holds a vec3 and its keys hold 1 number for \"Offset.w\"; a track writes a "
         "float value, one component (.x, .y, .z, .w) of a vector value, or a whole vec3 or vec4 value from keys of 3 "
         "or 4 numbers"},
        {"s", "Tint.x", 4,
         "slot \"Tint\" of \"s\" in d.vyn holds a vec4 and its keys hold 4 numbers for \"Tint.x\"; a track writes a "
         "float value, one component (.x, .y, .z, .w) of a vector value, or a whole vec3 or vec4 value from keys of 3 "
         "or 4 numbers"},
        {"v", "", 4, "node \"v\" in d.vyn is not a \"Vec4\" node"},
        {"colour", "", 1, "node \"colour\" in d.vyn is not a \"Float\" node"},
    };
    for (const Case& c : cases) {
        std::string missing;
        // The message must match word for word. Streaming c.value labels which case failed.
        EXPECT_EQ(Bind(Track(c.node, c.value, c.width), missing), nullptr) << c.value;
        EXPECT_EQ(missing, c.missing);
    }
}
