// The seven show documents, read back as the player would need them: a sound
// document structure, every node name, slot and value type the demo parts
// look up, stubs that the engine's analyzer accepts, shader stages that fit
// together, and meshes and textures of the right size.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include <rapidjson/document.h>

#include "LogCapture.h"
#include "base/Base64.h"
#include "shaders/StubAnalyzer.h"
#include "tools/author/Documents.h"
#include "tools/author/FontAtlas.h"
#include "tools/author/Image.h"
#include "tools/author/Style.h"

using namespace author;

namespace {

// One show document as generated: the JSON text, its parsed tree, and lookups into that tree by
// node id, by first node of each name, and by stub id to the analyzer's result. The lookup
// pointers point into dom, so a Parsed must stay where it is once filled.
struct Parsed {
    std::string json;
    rapidjson::Document dom;
    std::map<int, const rapidjson::Value*> byId;
    std::map<std::string, const rapidjson::Value*> byName;
    std::map<int, std::unique_ptr<StubMetadata>> stubs;
};

class ShowDocuments : public ::testing::Test {
protected:
    // Builds every document once for the whole suite from one font atlas and one noise image, and
    // parses each; the tests then read these shared results.
    static void SetUpTestSuite() {
        font = new FontAtlas(VYN_AUTHOR_FONT, kFontCharacters, kFontPixelSize, kFontSpread, kFontAtlasSize);
        noise = new Image(MakeNoiseImage(64, 7));
        docs = new std::map<std::string, Parsed>();
        const Assets assets{*font, *noise};
        for (const NamedDocument& nd : kDocuments) {
            // operator[] adds the entry before parsing, so a document that fails to parse still
            // counts toward the seven and is caught by the parse-error assertion in the first
            // test; two documents with one file name would share a single entry.
            Parsed& p = (*docs)[nd.fileName];
            p.json = nd.build(assets).ToJson();
            p.dom.Parse(p.json.c_str());
            // On a parse error the lookups stay empty and the rest of the loop is skipped.
            if (p.dom.HasParseError())
                continue;
            for (const auto& n : p.dom["nodes"].GetArray()) {
                // Pointers into p.dom stay valid because std::map does not move its elements; a
                // repeated id overwrites the earlier entry, which the first test detects by
                // comparing counts.
                p.byId[n["id"].GetInt()] = &n;
                // The parts take the first node of a name, as the player does.
                if (n.HasMember("name"))
                    p.byName.emplace(n["name"].GetString(), &n);
                if (std::string(n["node"].GetString()) == "Stub")
                    p.stubs[n["id"].GetInt()] = StubAnalyzer::FromText(n["source"].GetString());
            }
        }
    }
    static void TearDownTestSuite() {
        delete docs;
        delete noise;
        delete font;
    }

    static FontAtlas* font;
    static Image* noise;
    static std::map<std::string, Parsed>* docs;
};

FontAtlas* ShowDocuments::font = nullptr;
Image* ShowDocuments::noise = nullptr;
std::map<std::string, Parsed>* ShowDocuments::docs = nullptr;

std::string ClassOf(const rapidjson::Value& n) { return n["node"].GetString(); }

// Returns null when the node has no slots object or no member of that name; several callers
// dereference the result directly, so there the slot must exist.
const rapidjson::Value* SlotOf(const rapidjson::Value& n, const char* slot) {
    if (!n.HasMember("slots") || !n["slots"].HasMember(slot))
        return nullptr;
    return &n["slots"][slot];
}

// Ids a slot member connects: the "id" of a value slot, or the integer(s) of
// a node slot.
std::vector<int> Connected(const rapidjson::Value& member) {
    std::vector<int> ids;
    if (member.IsInt())
        ids.push_back(member.GetInt());
    if (member.IsArray())
        for (const auto& v : member.GetArray())
            ids.push_back(v.GetInt());
    // A value slot that holds only a default has no id and so connects nothing; any other shape,
    // such as a string, also gives an empty list.
    if (member.IsObject() && member.HasMember("id"))
        ids.push_back(member["id"].GetInt());
    return ids;
}

// The stubs of one shader stage, the root first, each once.
std::vector<int> StageStubs(const Parsed& p, int root) {
    // order is both the result and the work list: each stub's slots are scanned in turn and unseen
    // stubs are appended, so root 10 linking stubs 12 and 14, with 12 linking 14 again, gives {10,
    // 12, 14}. Only Stub nodes are followed, and the duplicate check ends the walk on cycles.
    std::vector<int> order{root};
    for (size_t i = 0; i < order.size(); ++i) {
        // at() throws for an id with no node, which gtest reports as a failure of the test.
        const rapidjson::Value& n = *p.byId.at(order[i]);
        if (!n.HasMember("slots"))
            continue;
        for (const auto& m : n["slots"].GetObject())
            for (int id : Connected(m.value))
                if (ClassOf(*p.byId.at(id)) == "Stub" && std::find(order.begin(), order.end(), id) == order.end())
                    order.push_back(id);
    }
    return order;
}

// Every node class a show document may use; the first test fails on any other.
const char* const kClasses[] = {"Document", "Graph",       "Scene",   "Camera", "Pass",           "Material",
                                "Drawable", "Static Mesh", "Stub",    "Time",   "Floats To Vec3", "Float",
                                "Vec3",     "Vec4",        "Matrix4", "String", "Texture"};

// Bytes per vertex from the format mask: bit 1 a vec3 position, bit 2 a vec2 texture coordinate,
// bits 4 and 8 a vec3 normal and binormal, the same bits the pass test gives its attributes. Mask
// 5 gives 12 + 12 = 24 bytes, six floats.
int StrideOf(int mask) { return (mask & 1 ? 12 : 0) + (mask & 2 ? 8 : 0) + (mask & 4 ? 12 : 0) + (mask & 8 ? 12 : 0); }

}  // namespace

TEST_F(ShowDocuments, EachIsOneDocumentWithOneGraphListingEveryNodeOnce) {
    // Seven distinct file names; duplicates in kDocuments would have merged into fewer entries.
    ASSERT_EQ(docs->size(), 7u);
    for (const auto& [file, p] : *docs) {
        SCOPED_TRACE(file);
        ASSERT_FALSE(p.dom.HasParseError());
        ASSERT_TRUE(p.dom["nodes"].IsArray());
        const size_t count = p.dom["nodes"].Size();
        // byId keeps one node per id, so a repeated id makes it smaller than the nodes array.
        EXPECT_EQ(p.byId.size(), count) << "ids are not unique";
        int documents = 0, graphId = 0;
        for (const auto& [id, n] : p.byId) {
            EXPECT_NE(std::find(std::begin(kClasses), std::end(kClasses), ClassOf(*n)), std::end(kClasses))
                << ClassOf(*n);
            if (ClassOf(*n) == "Document") {
                ++documents;
                // The Document must have a graphs slot connecting exactly one node, which is taken
                // as the graph.
                const auto graphs = Connected(*SlotOf(*n, "graphs"));
                ASSERT_EQ(graphs.size(), 1u);
                graphId = graphs[0];
            }
            if (n->HasMember("slots")) {
                for (const auto& m : (*n)["slots"].GetObject())
                    for (int target : Connected(m.value)) {
                        // Every id any slot connects, through a node slot or a connected value
                        // slot, must name a node of this file.
                        EXPECT_TRUE(p.byId.count(target)) << "slot " << m.name.GetString() << " -> " << target;
                    }
            }
        }
        EXPECT_EQ(documents, 1);
        ASSERT_TRUE(p.byId.count(graphId));
        const std::vector<int> listed = Connected(*SlotOf(*p.byId.at(graphId), "nodes"));
        // No node is listed twice.
        EXPECT_EQ(std::set<int>(listed.begin(), listed.end()).size(), listed.size());
        // The graph lists two nodes fewer than the file holds, and the loop below rules out that
        // the Document is among the listed ones.
        EXPECT_EQ(listed.size(), count - 2);
        for (int id : listed)
            EXPECT_NE(ClassOf(*p.byId.at(id)), "Document");
        std::set<std::string> names;
        for (const auto& [id, n] : p.byId) {
            if (n->HasMember("name")) {
                // Names are unique over the whole file, so byName's first-wins rule only ever has
                // one candidate.
                EXPECT_TRUE(names.insert((*n)["name"].GetString()).second) << (*n)["name"].GetString();
            }
        }
        // Every document needs a Scene named scene whose Camera slot leads to a Camera node.
        ASSERT_TRUE(p.byName.count("scene"));
        EXPECT_EQ(ClassOf(*p.byName.at("scene")), "Scene");
        ASSERT_NE(SlotOf(*p.byName.at("scene"), "Camera"), nullptr);
        EXPECT_EQ(ClassOf(*p.byId.at(Connected(*SlotOf(*p.byName.at("scene"), "Camera"))[0])), "Camera");
    }
}

// Every node the demo parts find by name, with the slot they write and the
// kind of value behind it. The parts write the slot's own default node, so
// nothing may be connected there.
TEST_F(ShowDocuments, NamedNodesAndAnimatedSlotsAreThereWithTheirValueTypes) {
    // Each case names a node, its expected class, the slot the part writes and how many components
    // that slot's default has.
    const struct {
        const char* file;
        const char* name;
        const char* cls;
        const char* slot;  // null: the node itself is written
        int components;    // 1 float, 3 vec3
    } cases[] = {
        {"quibo.vyn", "kamera", "Camera", "Orientation", 3},      {"quibo.vyn", "quibostub", "Stub", "Dist", 1},
        {"quibo.vyn", "quibostub", "Stub", "Ratio", 1},           {"quibo.vyn", "napstub", "Stub", "Ratio", 1},
        {"quibo.vyn", "quibo", "Drawable", "Instances", 1},       {"vodod.vyn", "vodod-proxy", "Drawable", "Move", 3},
        {"vodod.vyn", "doravu", "Drawable", "Rotate", 3},         {"vodod.vyn", "vodod-stub", "Stub", "Time", 1},
        {"vodod.vyn", "rarazururi-proxy", "Drawable", "Move", 3}, {"vodod.vyn", "rarazururi", "Drawable", "Rotate", 3},
        {"vodod.vyn", "rarazururi-stub", "Stub", "Time", 1},      {"vodod.vyn", "brenvik-proxy", "Drawable", "Move", 3},
        {"vodod.vyn", "brenvik", "Drawable", "Rotate", 3},        {"vodod.vyn", "brenvik-stub", "Stub", "Time", 1},
        {"greetings2.vyn", "ido", "Float", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.name);
        const Parsed& p = docs->at(c.file);
        ASSERT_TRUE(p.byName.count(c.name));
        const rapidjson::Value& n = *p.byName.at(c.name);
        EXPECT_EQ(ClassOf(n), c.cls);
        // A node written directly must carry a numeric value.
        if (!c.slot) {
            EXPECT_TRUE(n["value"].IsNumber());
            continue;
        }
        const rapidjson::Value* s = SlotOf(n, c.slot);
        ASSERT_NE(s, nullptr) << c.slot;
        ASSERT_TRUE(s->IsObject());
        EXPECT_FALSE(s->HasMember("id"));
        // A one-component slot has a number as default, a vec3 slot an object with at least a z
        // member.
        if (c.components == 1)
            EXPECT_TRUE((*s)["default"].IsNumber());
        else
            EXPECT_TRUE((*s)["default"].IsObject() && (*s)["default"].HasMember("z"));
        // For a stub, the slot must also be a Float parameter that the analyzer found, and its
        // name must occur in the source.
        if (ClassOf(n) == "Stub") {
            const auto& meta = p.stubs.at(n["id"].GetInt());
            ASSERT_TRUE(meta);
            const auto it = std::find_if(meta->parameters.begin(), meta->parameters.end(),
                                         [&](const StubVariable& v) { return v.name == c.slot; });
            ASSERT_NE(it, meta->parameters.end());
            EXPECT_EQ(it->type, ValueTypes::Float);
            // Used by the body, not only declared.
            EXPECT_NE(meta->source.find(c.slot), std::string::npos);
        }
    }
    // The camera the opening animates is the one its scene renders with.
    const Parsed& q = docs->at("quibo.vyn");
    // The id the scene's Camera slot connects must be kamera's own id.
    EXPECT_EQ(Connected(*SlotOf(*q.byName.at("scene"), "Camera"))[0], q.byName.at("kamera")->operator[]("id").GetInt());
}

TEST_F(ShowDocuments, EveryStubIsAcceptedByTheAnalyzerAndWiredToFittingNodes) {
    for (const auto& [file, p] : *docs) {
        SCOPED_TRACE(file);
        // Each stub is analysed again with its log captured, then its parameters are checked
        // against its slots and its slots against its parameters.
        for (const auto& [id, meta] : p.stubs) {
            SCOPED_TRACE("stub " + std::to_string(id));
            {
                // Any line logged at level 1 or 2 during the second analysis fails the test; the
                // braces end the capture before the checks below.
                LogCapture log;
                const auto again = StubAnalyzer::FromText((*p.byId.at(id))["source"].GetString());
                EXPECT_EQ(log.Count(1) + log.Count(2), 0) << (log.Texts().empty() ? "" : log.Texts()[0]);
            }
            ASSERT_TRUE(meta);
            const rapidjson::Value& n = *p.byId.at(id);
            for (const StubVariable& param : meta->parameters) {
                const rapidjson::Value* s = SlotOf(n, param.name.c_str());
                // A sampler parameter must be connected by a plain integer to a Texture node.
                if (param.type == ValueTypes::Texture) {
                    ASSERT_NE(s, nullptr) << "sampler " << param.name << " unconnected";
                    ASSERT_TRUE(s->IsInt());
                    EXPECT_EQ(ClassOf(*p.byId.at(s->GetInt())), "Texture");
                    continue;
                }
                // Apart from samplers, only float, vec3 and vec4 parameters are allowed.
                ASSERT_TRUE(param.type == ValueTypes::Float || param.type == ValueTypes::Vec3 ||
                            param.type == ValueTypes::Vec4)
                    << param.name;
                if (!s)
                    continue;  // reads its own default value
                ASSERT_TRUE(s->IsObject()) << param.name;
                ASSERT_TRUE(s->HasMember("default"));
                // A value slot with a default but no id is not connected, so there is nothing
                // further to match.
                if (!s->HasMember("id"))
                    continue;
                const rapidjson::Value& source = *p.byId.at((*s)["id"].GetInt());
                const std::string cls = ClassOf(source);
                // A stub source must return exactly the parameter's type; other sources are
                // matched by class, so a Float parameter accepts a Float or Time node.
                if (cls == "Stub") {
                    EXPECT_EQ(p.stubs.at(source["id"].GetInt())->returnType, param.type) << param.name;
                } else if (param.type == ValueTypes::Float) {
                    EXPECT_TRUE(cls == "Float" || cls == "Time") << cls;
                } else if (param.type == ValueTypes::Vec3) {
                    EXPECT_TRUE(cls == "Vec3" || cls == "Floats To Vec3") << cls;
                } else {
                    EXPECT_EQ(cls, "Vec4");
                }
            }
            // The reverse check: a slot with no parameter of its name fails.
            if (n.HasMember("slots")) {
                for (const auto& m : n["slots"].GetObject()) {
                    EXPECT_TRUE(std::any_of(meta->parameters.begin(), meta->parameters.end(),
                                            [&](const StubVariable& v) { return v.name == m.name.GetString(); }))
                        << "no parameter " << m.name.GetString();
                }
            }
        }
    }
}

// What GLSL would reject once the stub bodies are put together: a global or
// an output declared twice in one stage, a fragment input no vertex output
// feeds, a vertex input that is not a vertex attribute of the mesh.
TEST_F(ShowDocuments, PassesHaveStagesThatFitTogetherAndMeshesThatFeedThem) {
    // Vertex attribute names with their value type and the format bit a mesh must set to carry
    // them.
    const std::map<std::string, std::pair<int, int>> attributes = {{"aPosition", {ValueTypes::Vec3, 1}},
                                                                   {"aTexCoord", {ValueTypes::Vec2, 2}},
                                                                   {"aNormal", {ValueTypes::Vec3, 4}},
                                                                   {"aBinormal", {ValueTypes::Vec3, 8}}};
    for (const auto& [file, p] : *docs) {
        SCOPED_TRACE(file);
        // Material id to the pass its Solid Pass slot connects, taking the slot's first connected
        // id.
        std::map<int, int> passOfMaterial;
        for (const auto& [id, n] : p.byId)
            if (ClassOf(*n) == "Material")
                passOfMaterial[id] = Connected(*SlotOf(*n, "Solid Pass"))[0];
        for (const auto& [id, n] : p.byId) {
            if (ClassOf(*n) != "Drawable")
                continue;
            const rapidjson::Value* meshSlot = SlotOf(*n, "Mesh");
            const rapidjson::Value* materialSlot = SlotOf(*n, "Material");
            // A Drawable has both a mesh and a material or neither; one without them is skipped.
            ASSERT_EQ(meshSlot == nullptr, materialSlot == nullptr) << "drawable " << id;
            if (!meshSlot)
                continue;
            const rapidjson::Value& mesh = *p.byId.at(meshSlot->GetInt());
            ASSERT_EQ(ClassOf(mesh), "Static Mesh");
            const int mask = mesh["format"].GetInt();
            EXPECT_GT(mesh["vertexcount"].GetInt(), 0);
            // The vertices array holds floats, so its length is vertexcount times the stride in
            // bytes over four: 100 vertices with mask 3 (20 bytes) need 500 floats.
            EXPECT_EQ(int(mesh["vertices"].Size()), mesh["vertexcount"].GetInt() * StrideOf(mask) / 4);

            const rapidjson::Value& pass = *p.byId.at(passOfMaterial.at(materialSlot->GetInt()));
            ASSERT_EQ(ClassOf(pass), "Pass");
            // Filled while the vertex stage is walked and read while the fragment stage is, so the
            // stage order in the loop below matters; it starts empty for each drawable.
            std::map<std::string, int> varyings;
            for (const char* stage : {"Vertex shader", "Fragment shader"}) {
                SCOPED_TRACE(stage);
                const std::vector<int> stubs = StageStubs(p, Connected(*SlotOf(pass, stage))[0]);
                // The root stub of each stage returns void.
                EXPECT_EQ(p.stubs.at(stubs[0])->returnType, ValueTypes::Void);
                std::set<std::string> globals, outputs;
                bool writesColour = false;
                for (int s : stubs) {
                    const StubMetadata& m = *p.stubs.at(s);
                    for (const StubGlobal& g : m.globals)
                        EXPECT_TRUE(globals.insert(g.name).second) << g.name;
                    for (const StubVariable& o : m.outputs) {
                        EXPECT_TRUE(outputs.insert(o.name).second) << o.name;
                        if (std::string(stage) == "Vertex shader")
                            varyings[o.name] = o.type;
                        // Any vec4 output counts as a colour; this is only checked for the
                        // fragment stage.
                        writesColour |= o.type == ValueTypes::Vec4;
                    }
                    for (const StubVariable& in : m.inputs) {
                        if (std::string(stage) == "Vertex shader") {
                            // A vertex input must be a known attribute of the right type whose bit
                            // is set in this mesh's format.
                            ASSERT_TRUE(attributes.count(in.name)) << in.name;
                            EXPECT_EQ(in.type, attributes.at(in.name).first) << in.name;
                            EXPECT_TRUE(mask & attributes.at(in.name).second) << in.name << " missing from mesh";
                        } else {
                            // A fragment input must be a vertex output of the same type.
                            ASSERT_TRUE(varyings.count(in.name)) << in.name << " not written by the vertex stage";
                            EXPECT_EQ(varyings.at(in.name), in.type) << in.name;
                        }
                    }
                }
                // Only the root stub's source is searched for gl_Position.
                if (std::string(stage) == "Vertex shader")
                    EXPECT_NE(p.stubs.at(stubs[0])->source.find("gl_Position"), std::string::npos);
                else
                    EXPECT_TRUE(writesColour);
            }
        }
    }
}

TEST_F(ShowDocuments, TexturesDecodeToTheirSize) {
    int textures = 0;
    for (const auto& [file, p] : *docs)
        for (const auto& [id, n] : p.byId) {
            if (ClassOf(*n) != "Texture")
                continue;
            ++textures;
            // RGBA8 means four bytes per pixel, so a 64 by 64 texture must decode to 16384 bytes.
            EXPECT_STREQ((*n)["type"].GetString(), "RGBA8");
            EXPECT_EQ(DecodeBase64((*n)["base64"].GetString()).size(),
                      size_t((*n)["width"].GetInt()) * size_t((*n)["height"].GetInt()) * 4)
                << file;
        }
    // At least one texture must exist across the documents, so the loop checks something.
    EXPECT_GT(textures, 0);
}

TEST_F(ShowDocuments, BuildingAgainGivesTheSameBytes) {
    const Assets assets{*font, *noise};
    // Building is deterministic: the JSON text must match byte for byte what the suite set up.
    for (const NamedDocument& nd : kDocuments)
        EXPECT_EQ(nd.build(assets).ToJson(), docs->at(nd.fileName).json) << nd.fileName;
    // A font atlas drawn a second time is the same image.
    const FontAtlas again(VYN_AUTHOR_FONT, kFontCharacters, kFontPixelSize, kFontSpread, kFontAtlasSize);
    EXPECT_TRUE(again.Valid());
    // The atlases are compared through the raw bgra data of their textures.
    EXPECT_EQ(again.Texture().bgra, font->Texture().bgra);
}
