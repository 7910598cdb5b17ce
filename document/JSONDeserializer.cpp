/*
 * Turns document text into nodes in stages, and any stage can end the load. First comes an
 * in-place, depth-limited RapidJSON parse of a private copy, then DocumentValidator's check of
 * every node, then ReadNode's creation of each node with its fields, then CheckSlots' check of
 * every slot member. Last come the connections, in an order where each node follows the nodes that
 * feed it. The ids table and the created and held lists are shared across these stages. On success
 * the root adopts created and held; on failure or bad_alloc, Discard destroys everything made so
 * far and leaves root null.
 */
#include "document/JSONDeserializer.h"

#include "base/NearestName.h"
#include "base/Utf8.h"
#include "document/DocumentMessages.h"
#include "document/JsonFieldValues.h"
#include "nodes/CycleReport.h"
#include "nodes/Document.h"
#include "nodes/NodeRegistry.h"
#include "nodes/ValueSlot.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

namespace {

using Value = rapidjson::Value;

std::string_view Text(const Value& v) { return {v.GetString(), v.GetStringLength()}; }

float ToFloat(double d) { return JsonFieldValues::ToFloat(d); }

// Builds the DOM through the document's own handler, refusing to go deeper
// than the limit. Used with Document::Populate. The text is parsed in place:
// each string's bytes stay where its text stood, so its place in the file is
// known (DocumentSource).
class NestingLimitedParse {
public:
    explicit NestingLimitedParse(char* text_) : text(text_) {}

    // The in-place flag makes the parse write into text, so text must be a writable buffer that
    // outlives the DOM, whose strings point into it. The iterative flag keeps RapidJSON's own
    // parsing off the call stack, leaving the handler's depth counter as the nesting limit.
    bool operator()(rapidjson::Document& dom) {
        Handler handler{dom};
        rapidjson::Reader reader;
        rapidjson::InsituStringStream stream(text);
        result = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(stream, handler);
        tooDeep = handler.tooDeep;
        return !result.IsError();
    }

    rapidjson::ParseResult result;
    bool tooDeep = false;

private:
    struct Handler {
        rapidjson::Document& dom;
        int depth = 0;
        bool tooDeep = false;

        // Each object or array start counts one level. The 257th nested level makes the handler
        // return false, which stops the parse with an error, and tooDeep tells that case apart.
        bool Enter() {
            tooDeep = ++depth > DocumentValidator::MaxNesting;
            return !tooDeep;
        }
        bool Null() { return dom.Null(); }
        bool Bool(bool b) { return dom.Bool(b); }
        bool Int(int i) { return dom.Int(i); }
        bool Uint(unsigned u) { return dom.Uint(u); }
        bool Int64(std::int64_t i) { return dom.Int64(i); }
        bool Uint64(std::uint64_t u) { return dom.Uint64(u); }
        bool Double(double d) { return dom.Double(d); }
        bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return dom.RawNumber(s, n, copy); }
        bool String(const char* s, rapidjson::SizeType n, bool copy) { return dom.String(s, n, copy); }
        bool Key(const char* s, rapidjson::SizeType n, bool copy) { return dom.Key(s, n, copy); }
        bool StartObject() { return Enter() && dom.StartObject(); }
        bool EndObject(rapidjson::SizeType n) {
            --depth;
            return dom.EndObject(n);
        }
        bool StartArray() { return Enter() && dom.StartArray(); }
        bool EndArray(rapidjson::SizeType n) {
            --depth;
            return dom.EndArray(n);
        }
    };

    char* text;
};

// The first listed slot of the node with exactly this name.
Slot* FindSlot(const Node& node, std::string_view name) {
    for (Slot* slot : node.GetSlots()) {
        if (slot->GetNameText() == name)
            return slot;
    }
    return nullptr;
}

// Graphs and documents list nodes; nothing travels along those connections.
bool ListsNodes(const Node& node) {
    return node.GetType() == NodeTypes::Graph || node.GetType() == NodeTypes::Document;
}

}  // namespace

// A false result from Load and an allocation failure both end in Discard, so the deserializer
// holds either a whole document or nothing.
JSONDeserializer::JSONDeserializer(const char* text, const DocumentLoadOptions& options) {
    try {
        if (!Load(text, options))
            Discard();
    } catch (const std::bad_alloc&) {
        Log(DocumentMessages::OutOfMemoryWhileLoading);
        Discard();
    }
}

bool JSONDeserializer::Load(const char* text, const DocumentLoadOptions& options) {
    if (text == nullptr) {
        Log(DocumentMessages::NoDocumentText);
        return false;
    }
    const std::size_t length = std::strlen(text);
    // A private copy, because the in-place parse overwrites string bytes; the original text stays
    // intact for DocumentSource to quote and place. parsed is declared before dom, so it is
    // destroyed after it.
    std::unique_ptr<char[]> parsed(new char[length + 1]);
    std::memcpy(parsed.get(), text, length + 1);
    DocumentSource source(text, parsed.get(), options.path);
    rapidjson::Document dom;
    NestingLimitedParse parse(parsed.get());
    dom.Populate(parse);
    // Tested before IsError: a too-deep document also makes the parse fail, because the handler
    // stopped it, and only this branch logs the real reason.
    if (parse.tooDeep) {
        Log(DocumentMessages::DocumentNestsTooDeep, DocumentValidator::MaxNesting, parse.result.Offset());
        // Places are logged only for a document with a file; a bare text gets just the offset in
        // the message above.
        if (!source.Path().empty())
            LogAtPlace(LogError, source.Path(), source.PlaceOf(parse.result.Offset()),
                       "Document nests deeper than " + std::to_string(DocumentValidator::MaxNesting) + " levels");
        return false;
    }
    if (parse.result.IsError()) {
        const char* error = rapidjson::GetParseError_En(parse.result.Code());
        Log(DocumentMessages::DocumentNotJson, error, parse.result.Offset());
        if (!source.Path().empty())
            LogAtPlace(LogError, source.Path(), source.PlaceOf(parse.result.Offset()),
                       std::string("Document is not valid JSON: ") + error);
        return false;
    }
    // Points at this call's local source, for ReadNode's JsonFieldValues; ReadNode runs only
    // within this call.
    documentSource = &source;
    const Value* nodesValue = nullptr;
    if (dom.IsObject()) {
        auto it = dom.FindMember("nodes");
        if (it != dom.MemberEnd() && it->value.IsArray())
            nodesValue = &it->value;
    }
    if (nodesValue == nullptr) {
        Log(DocumentMessages::NoNodesArray);
        return false;
    }
    const Value& nodes = *nodesValue;

    Log(DocumentMessages::LoadingNodes);
    std::vector<DocumentValidator::FieldData> data;
    bool missesResources = false;
    if (!DocumentValidator::CheckNodes(nodes, data, missesResources, options, source))
        return false;
    // Refused before any node is created, so nothing needs undoing.
    if (missesResources) {
        Log(DocumentMessages::EngineNotStarted);
        return false;
    }
    for (rapidjson::SizeType i = 0; i < nodes.Size(); ++i) {
        if (!ReadNode(nodes[i], data[i]))
            return false;
        // Each node's prepared field data is freed as soon as the node has read it.
        data[i].reset();
    }

    Log(DocumentMessages::LoadingConnections);
    // Every slot member of every node is checked before the first connection, so a bad member
    // refuses the document with no slot yet changed.
    for (const Value& n : nodes.GetArray()) {
        if (!CheckSlots(n))
            return false;
    }
    // ConnectSlots cannot refuse the document: unknown slot names are only logged and skipped.
    for (rapidjson::SizeType i : ConnectionOrder(nodes))
        ConnectSlots(nodes[i]);

    Log(DocumentMessages::LoadingDone);
    root->SetReferencedFiles(source.References().Asked());
    // Ownership passes to the root here; the clears leave both lists empty whatever the moves
    // left, so the deserializer names no node it no longer owns.
    root->Adopt(std::move(created), std::move(held));
    created.clear();
    held.clear();
    return true;
}

// Ids whose nodes feed this entry's slots, used only for ordering. String slots and graph or
// document nodes give none, and unknown slot names are skipped. A value slot's id is truncated the
// same way ConnectById truncates it.
std::vector<std::int32_t> JSONDeserializer::SourceIds(const Value& n) const {
    std::vector<std::int32_t> sources;
    auto slots = n.FindMember("slots");
    if (slots == n.MemberEnd())
        return sources;
    const Node& node = *ids.at(n["id"].GetInt());
    if (ListsNodes(node))
        return sources;
    for (const auto& member : slots->value.GetObject()) {
        Slot* slot = FindSlot(node, Text(member.name));
        if (slot == nullptr)
            continue;
        const Value& value = member.value;
        switch (SlotKindOf(*slot)) {
        case SlotKind::String:
            break;
        case SlotKind::Nodes:
            if (value.IsArray()) {
                for (const Value& id : value.GetArray())
                    sources.push_back(id.GetInt());
            } else {
                sources.push_back(value.GetInt());
            }
            break;
        default:
            if (auto id = value.FindMember("id"); id != value.MemberEnd())
                sources.push_back(static_cast<std::int32_t>(std::trunc(id->value.GetDouble())));
            break;
        }
    }
    return sources;
}

std::vector<rapidjson::SizeType> JSONDeserializer::ConnectionOrder(const Value& nodes) const {
    const rapidjson::SizeType count = nodes.Size();
    // The entry that holds each id's node: the last one with that id. An
    // entry sharing its id with an earlier one depends on that one, so the
    // two are applied in file order.
    std::unordered_map<std::int32_t, rapidjson::SizeType> entryOf;
    // sources[i] lists the entry indexes that must be connected before entry i.
    std::vector<std::vector<rapidjson::SizeType>> sources(count);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const std::int32_t id = nodes[i]["id"].GetInt();
        auto [it, fresh] = entryOf.try_emplace(id, i);
        // For ids 4, 9, 4 at entries 0, 1, 2, entry 2 gets source 0 and entryOf[4] becomes 2, so
        // references to id 4 resolve to entry 2.
        if (!fresh) {
            sources[i].push_back(it->second);
            it->second = i;
        }
    }
    // at cannot throw here: CheckSlots has already confirmed that every referenced id is in the
    // loader's table, whose keys are the same ids as entryOf's.
    for (rapidjson::SizeType i = 0; i < count; ++i)
        for (std::int32_t id : SourceIds(nodes[i]))
            sources[i].push_back(entryOf.at(id));

    // Depth first, each entry after its sources, on a stack of our own.
    enum : char { Unseen, Open, Done };
    // An iterative depth-first walk, so a long chain of connections cannot overflow the call
    // stack; an entry joins order only once all its sources are Done.
    std::vector<char> state(count, Unseen);
    std::vector<rapidjson::SizeType> order;
    order.reserve(count);
    struct Step {
        rapidjson::SizeType entry;
        std::size_t next;
    };
    std::vector<Step> stack;
    for (rapidjson::SizeType start = 0; start < count; ++start) {
        if (state[start] != Unseen)
            continue;
        state[start] = Open;
        stack.push_back({start, 0});
        while (!stack.empty()) {
            Step& step = stack.back();
            // step refers into stack and is not touched after push_back, which may move the
            // elements.
            if (step.next < sources[step.entry].size()) {
                const rapidjson::SizeType source = sources[step.entry][step.next++];
                if (state[source] == Unseen) {
                    state[source] = Open;
                    stack.push_back({source, 0});
                } else if (state[source] == Open) {
                    ReportEntryCycle(nodes, stack, source);
                }
                continue;
            }
            state[step.entry] = Done;
            order.push_back(step.entry);
            stack.pop_back();
        }
    }
    return order;
}

// For stack A, B (B fed by A) with again A, the path is A, B, A. Consecutive entries of one node,
// from a reused id, collapse into one.
template <class Steps>
void JSONDeserializer::ReportEntryCycle(const Value& nodes, const Steps& stack, rapidjson::SizeType again) const {
    // The stack runs from consumers to sources; the cycle is shown the way
    // changes travel, from a source to what it feeds.
    std::vector<Node*> path;
    auto add = [&](rapidjson::SizeType entry) {
        Node* node = ids.at(nodes[entry]["id"].GetInt());
        if (path.empty() || path.back() != node)
            path.push_back(node);
    };
    add(again);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        add(it->entry);
        if (it->entry == again)
            break;
    }
    // A node listed as its own source leaves a single entry; repeating it keeps the report a
    // closed path.
    if (path.size() == 1)
        path.push_back(path.front());  // a node that feeds itself
    ReportCycle(DocumentMessages::CycleInConnections, path);
}

// The class lookup cannot fail, since CheckNode refused unknown classes. Each node enters created
// before anything else can fail, so Discard destroys it too.
bool JSONDeserializer::ReadNode(const Value& n, DocumentValidator::FieldData& data) {
    const Value& className = n["node"];
    const std::int32_t id = n["id"].GetInt();
    const NodeClass& nodeClass = *NodeRegistry::Get().Find(Text(className));
    Node* node = nodeClass.Create();
    if (node == nullptr) {
        Log(DocumentMessages::CannotCreateNode, id, Printable(Text(className)).c_str());
        return false;
    }
    created.push_back(node);
    // This overwrites any earlier node with the same id, so the later node takes every reference,
    // as the duplicate warning says.
    ids[id] = node;

    auto name = n.FindMember("name");
    if (name != n.MemberEnd())
        node->SetName(std::string(Text(name->value)));
    auto position = n.FindMember("position");
    if (position != n.MemberEnd()) {
        const vec2 p = JsonFieldValues::ReadVec2(position->value);
        node->SetPosition(p.x, p.y);
    }

    // Chosen by the node's exact class: a subclass of Document, for one,
    // would not be a root.
    if (typeid(*node) == typeid(Document))
        root = static_cast<Document*>(node);
    // The class reads its fields using data, prepared by its CheckFields, and may put things in
    // held, which the root adopts at the end.
    return nodeClass.ReadFields(*node, JsonFieldValues(n, id, nodeClass.Fields(), *documentSource), data, held);
}

// Unknown slot names are skipped here and reported only by ConnectSlots; the node exists because
// ReadNode ran for every entry.
bool JSONDeserializer::CheckSlots(const Value& n) const {
    auto slots = n.FindMember("slots");
    if (slots == n.MemberEnd())
        return true;
    const std::int32_t id = n["id"].GetInt();
    const Node& node = *ids.at(id);
    for (const auto& member : slots->value.GetObject()) {
        Slot* slot = FindSlot(node, Text(member.name));
        if (slot != nullptr && !DocumentValidator::CheckSlotMember(member.value, SlotKindOf(*slot), id,
                                                                   Printable(Text(member.name)).c_str(), ids))
            return false;
    }
    return true;
}

void JSONDeserializer::ConnectSlots(const Value& n) {
    auto slots = n.FindMember("slots");
    if (slots == n.MemberEnd())
        return;
    Node& node = *ids.at(n["id"].GetInt());
    for (const auto& member : slots->value.GetObject()) {
        Slot* slot = FindSlot(node, Text(member.name));
        // An unknown name is reported, with the node's own slot names as suggestions, and skipped;
        // the rest of the members still connect.
        if (slot == nullptr) {
            Log(DocumentMessages::NoSuchSlot, Printable(Text(member.name)).c_str());
            std::vector<std::string_view> known;
            for (const Slot* listed : node.GetSlots())
                known.push_back(listed->GetNameText());
            const std::string near = NearestName(Text(member.name), known);
            if (!near.empty())
                Log(DocumentMessages::NoSuchSlotNear, n["id"].GetInt(), Printable(Text(member.name)).c_str(),
                    Printable(near).c_str());
            continue;
        }
        const Value& value = member.value;
        switch (SlotKindOf(*slot)) {
        case SlotKind::String:
            // static_cast is enough because SlotKindOf matched this class exactly; the other kinds
            // use dynamic_cast because they may be subclasses.
            static_cast<ValueSlot<NodeTypes::String>*>(slot)->GetDefault().SetValue(
                std::string(Text(value["default"])));
            break;
        case SlotKind::Float:
            dynamic_cast<ValueSlot<NodeTypes::Float>&>(*slot).GetDefault().SetValue(
                ToFloat(value["default"].GetDouble()));
            ConnectById(value, slot);
            break;
        case SlotKind::Vec2:
            dynamic_cast<ValueSlot<NodeTypes::Vec2>&>(*slot).GetDefault().SetValue(
                JsonFieldValues::ReadVec2(value["default"]));
            ConnectById(value, slot);
            break;
        case SlotKind::Vec3:
            dynamic_cast<ValueSlot<NodeTypes::Vec3>&>(*slot).GetDefault().SetValue(
                JsonFieldValues::ReadVec3(value["default"]));
            ConnectById(value, slot);
            break;
        case SlotKind::Vec4:
            dynamic_cast<ValueSlot<NodeTypes::Vec4>&>(*slot).GetDefault().SetValue(
                JsonFieldValues::ReadVec4(value["default"]));
            ConnectById(value, slot);
            break;
        case SlotKind::Nodes:
            if (value.IsArray()) {
                for (const Value& id : value.GetArray())
                    slot->Connect(ids.at(id.GetInt()));
            } else {
                slot->Connect(ids.at(value.GetInt()));
            }
            break;
        }
    }
}

// Truncates as CheckSlotMember did, so the id connected is the one that was checked; a member
// without "id" keeps only its default.
void JSONDeserializer::ConnectById(const Value& member, Slot* slot) {
    auto id = member.FindMember("id");
    if (id != member.MemberEnd())
        slot->Connect(ids.at(static_cast<std::int32_t>(std::trunc(id->value.GetDouble()))));
}

// This also runs on a half-finished load. root is among created, so it is only nulled here, not
// destroyed separately.
void JSONDeserializer::Discard() {
    root = nullptr;
    ids.clear();
    Document::DestroyNodes(created);
    // Nothing else can hold these: the nodes that used them are gone.
    held.clear();
}
