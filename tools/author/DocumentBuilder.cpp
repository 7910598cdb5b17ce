/*
 * Keeps a document's nodes in a vector indexed by id minus one and writes them out as JSON with
 * rapidjson. Create hands out ids 1, 2, 3 and so on, so At can find a node by index. The
 * constructor uses ids 1 and 2 for the Document root and its Graph, and AddNode lists each later
 * node in that graph's "nodes" slot. SetField checks each value against the class's field table
 * through FieldOf before storing it, so a rejected value is never kept. ToJson walks the nodes in
 * id order and writes fields in table order and each slot in one of three JSON shapes.
 */
#include "tools/author/DocumentBuilder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "nodes/NodeRegistry.h"
#include "tools/author/Base64Encode.h"

namespace author {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The shortest decimal that reads back as the same float keeps the files small
// and their bytes independent of how doubles would have been printed.
void WriteFloat(JsonWriter& w, float value) {
    // One byte is held back from to_chars so the terminating NUL that strtod needs always fits.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    // to_chars prints the shortest text that reads back as the same float, for example "0.1" for
    // 0.1f. Going through strtod gives the double nearest that text, which rapidjson then also
    // prints as "0.1", where the float widened directly would print as 0.10000000149011612.
    w.Double(std::strtod(text, nullptr));
}

void WriteVec(JsonWriter& w, const float* v, int count) {
    // The count must be at most 4, since the keys are taken in order from this table.
    static const char* const keys[] = {"x", "y", "z", "w"};
    w.StartObject();
    for (int i = 0; i < count; ++i) {
        w.Key(keys[i]);
        WriteFloat(w, v[i]);
    }
    w.EndObject();
}

void WriteDefault(JsonWriter& w, const SlotDefault& value) {
    if (const float* f = std::get_if<float>(&value)) {
        WriteFloat(w, *f);
    } else if (const vec2* v2 = std::get_if<vec2>(&value)) {
        const float v[] = {v2->x, v2->y};
        WriteVec(w, v, 2);
    } else if (const vec3* v3 = std::get_if<vec3>(&value)) {
        const float v[] = {v3->x, v3->y, v3->z};
        WriteVec(w, v, 3);
    } else if (const vec4* v4 = std::get_if<vec4>(&value)) {
        const float v[] = {v4->x, v4->y, v4->z, v4->w};
        WriteVec(w, v, 4);
    } else {
        // The only alternative left is std::string, so std::get cannot throw here.
        const std::string& s = std::get<std::string>(value);
        w.String(s.data(), rapidjson::SizeType(s.size()));
    }
}

// The field of the class with this key, whose type the value has.
const DocumentField& FieldOf(const std::string& className, const std::string& key, const FieldValue& value) {
    // An unknown class is reported the same way as a missing key, because either way no field is
    // found.
    const NodeClass* nodeClass = NodeRegistry::Get().Find(className);
    const DocumentField* field = nodeClass != nullptr ? FindField(nodeClass->Fields(), key) : nullptr;
    if (field == nullptr)
        throw std::invalid_argument("\"" + className + "\" nodes have no field \"" + key + "\"");
    // This is indexed by FieldValue's alternative index, so its order must stay int, float,
    // string, vec3, vec4, vector<float>. For example, a float given for "width" has index 1, maps
    // to Number, and throws if the table says Integer.
    static constexpr FieldType types[] = {FieldType::Integer, FieldType::Number, FieldType::String,
                                          FieldType::Vec3,    FieldType::Vec4,   FieldType::Numbers};
    if (types[value.index()] != field->type)
        throw std::invalid_argument("field \"" + key + "\" of \"" + className + "\" holds " +
                                    std::string(FieldTypeName(field->type)));
    return *field;
}

void WriteField(JsonWriter& w, const FieldValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                w.Int(v);
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                w.StartArray();
                for (float number : v)
                    WriteFloat(w, number);
                w.EndArray();
            } else {
                // Numbers, strings and vectors are written as slot defaults are.
                WriteDefault(w, SlotDefault(v));
            }
        },
        value);
}

}  // namespace

DocumentBuilder::DocumentBuilder() {
    // With no nodes yet, this gets id 1 and the Graph gets id 2.
    documentId = Create("Document", {});
    graphId = Create("Graph", {});
    ConnectList(documentId, "graphs", {graphId});
    // Giving the graph an empty list now makes "nodes" come out as [] even when nothing is ever
    // added, and lets AddNode append to it.
    ConnectList(graphId, "nodes", {});
}

NodeId DocumentBuilder::Create(const std::string& className, const std::string& name) {
    Node node;
    // Ids follow the vector position plus one, which At depends on. Nodes are never removed, so
    // ids are never reused.
    node.id = NodeId(nodes.size()) + 1;
    node.className = className;
    node.name = name;
    nodes.push_back(std::move(node));
    return nodes.back().id;
}

NodeId DocumentBuilder::AddNode(const std::string& className, const std::string& name) {
    // The node is created before it is appended, so AppendToList's id check always finds it.
    const NodeId id = Create(className, name);
    graphNodes.push_back(id);
    AppendToList(graphId, "nodes", id);
    return id;
}

DocumentBuilder::Node& DocumentBuilder::At(NodeId node) {
    if (node < 1 || node > NodeId(nodes.size()))
        throw std::out_of_range("no node with id " + std::to_string(node));
    // For example, id 3 is stored at index 2.
    return nodes[size_t(node - 1)];
}

DocumentBuilder::Slot& DocumentBuilder::SlotOf(NodeId node, const std::string& slot) {
    Node& n = At(node);
    for (Slot& s : n.slots)
        if (s.name == slot)
            return s;
    // A slot is created on first mention, with no default, no source and no nodes, and it keeps
    // that position in the output.
    n.slots.push_back(Slot{slot, {}, {}, {}, false});
    return n.slots.back();
}

void DocumentBuilder::SetField(NodeId node, const std::string& key, FieldValue value) {
    Node& n = At(node);
    // This is only a check. It runs before anything is stored, so a wrong key or type throws and
    // leaves the node's fields as they were.
    FieldOf(n.className, key, value);
    for (auto& [setKey, setValue] : n.fields) {
        if (setKey == key) {
            // A repeated key replaces the value in place rather than adding a second entry.
            setValue = std::move(value);
            return;
        }
    }
    n.fields.emplace_back(key, std::move(value));
}

void DocumentBuilder::SetFloat(NodeId node, float value) { SetField(node, "value", value); }
void DocumentBuilder::SetVec3(NodeId node, const vec3& value) { SetField(node, "value", value); }
void DocumentBuilder::SetVec4(NodeId node, const vec4& value) { SetField(node, "value", value); }

void DocumentBuilder::SetTextureRGBA8(NodeId node, int width, int height, const std::vector<uint8_t>& bgra) {
    // Four bytes per pixel: a 2 by 2 texture needs exactly 16 bytes. The check comes before any
    // field is set.
    if (bgra.size() != size_t(width) * size_t(height) * 4)
        throw std::invalid_argument("texture pixel data does not match its size");
    SetField(node, "width", width);
    SetField(node, "height", height);
    SetField(node, "type", std::string("RGBA8"));
    SetField(node, "base64", EncodeBase64(bgra));
}

void DocumentBuilder::SetStaticMesh(NodeId node, int formatMask, int vertexCount, const std::vector<float>& vertices) {
    SetField(node, "format", formatMask);
    SetField(node, "vertexcount", vertexCount);
    SetField(node, "vertices", vertices);
}

void DocumentBuilder::SetStubSource(NodeId node, const std::string& source) { SetField(node, "source", source); }

void DocumentBuilder::SetSlotDefault(NodeId node, const std::string& slot, const SlotDefault& value) {
    SlotOf(node, slot).defaultValue = value;
}

void DocumentBuilder::ConnectValue(NodeId node, const std::string& slot, NodeId source, const SlotDefault& fallback) {
    // The source id is checked before SlotOf so that a bad id does not leave an empty slot behind.
    At(source);
    Slot& s = SlotOf(node, slot);
    s.defaultValue = fallback;
    s.valueSource = source;
}

void DocumentBuilder::Connect(NodeId node, const std::string& slot, NodeId source) {
    At(source);
    Slot& s = SlotOf(node, slot);
    // Any earlier source is replaced, and isList is cleared so the slot is written as a single id.
    s.nodes.assign(1, source);
    s.isList = false;
}

void DocumentBuilder::ConnectList(NodeId node, const std::string& slot, const std::vector<NodeId>& sources) {
    // Every id is checked before the slot is touched, so one bad id throws without changing the
    // slot.
    for (NodeId id : sources)
        At(id);
    Slot& s = SlotOf(node, slot);
    s.nodes = sources;
    s.isList = true;
}

void DocumentBuilder::AppendToList(NodeId node, const std::string& slot, NodeId source) {
    At(source);
    Slot& s = SlotOf(node, slot);
    // This also turns a slot first made with Connect into a list that keeps its earlier id.
    s.nodes.push_back(source);
    s.isList = true;
}

std::string DocumentBuilder::ToJson() const {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("nodes");
    w.StartArray();
    for (const Node& n : nodes) {
        w.StartObject();
        w.Key("node");
        w.String(n.className.c_str());
        w.Key("id");
        w.Int(n.id);
        if (!n.name.empty()) {
            w.Key("name");
            w.String(n.name.c_str());
        }
        // In the order of the class's table, which readers of the file expect.
        const NodeClass* nodeClass = NodeRegistry::Get().Find(n.className);
        // A class the registry does not know gives an empty span, so no fields are written for it.
        for (const DocumentField& field :
             nodeClass != nullptr ? nodeClass->Fields() : std::span<const DocumentField>()) {
            // A stored key is used here only if it is in the class table, which SetField already
            // guarantees.
            auto set = std::find_if(n.fields.begin(), n.fields.end(),
                                    [&](const auto& entry) { return entry.first == field.key; });
            if (set == n.fields.end()) {
                if (field.required)
                    throw std::logic_error("node " + std::to_string(n.id) + " (\"" + n.className +
                                           "\") has no value for its field \"" + std::string(field.key) + "\"");
                continue;
            }
            w.Key(set->first.data(), rapidjson::SizeType(set->first.size()));
            WriteField(w, set->second);
        }
        if (!n.slots.empty()) {
            w.Key("slots");
            w.StartObject();
            for (const Slot& s : n.slots) {
                w.Key(s.name.c_str());
                // Any default or value source makes this the object form, so node ids in the same
                // slot are not written.
                if (s.defaultValue || s.valueSource) {
                    w.StartObject();
                    if (s.defaultValue) {
                        w.Key("default");
                        WriteDefault(w, *s.defaultValue);
                    }
                    if (s.valueSource) {
                        w.Key("id");
                        w.Int(*s.valueSource);
                    }
                    w.EndObject();
                } else if (s.isList) {
                    w.StartArray();
                    for (NodeId id : s.nodes)
                        w.Int(id);
                    w.EndArray();
                } else {
                    // A non-list node slot with no id is written as 0.
                    w.Int(s.nodes.empty() ? 0 : s.nodes.front());
                }
            }
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    // The size is passed so the whole buffer is copied.
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace author
