/*
 * Checks a parsed RapidJSON document before and while the loader builds nodes, and returns false
 * after logging the first problem. CheckNodes walks the node array in order. For each element,
 * CheckNode checks the common keys (id first, then class name) and lets the node's NodeClass check
 * its own fields into a FieldData entry. On the way it warns about duplicate ids and, when asked,
 * unknown keys. CheckSlotMember runs later, once nodes exist and SlotKindOf gives each slot's
 * kind, and checks defaults and referenced ids against the loader's id table.
 */
#include "document/DocumentValidator.h"

#include "base/NearestName.h"
#include "base/Utf8.h"
#include "document/DocumentMessages.h"
#include "document/JsonFieldValues.h"
#include "nodes/Document.h"
#include "nodes/NodeRegistry.h"
#include "nodes/ValueSlot.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

namespace {

using Value = rapidjson::Value;

// Null when the key is absent, so callers test presence and type in one step; object must already
// be known to be an object.
const Value* Member(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool IsString(const Value* v) { return v != nullptr && v->IsString(); }

std::string_view Text(const Value& v) { return {v.GetString(), v.GetStringLength()}; }

}  // namespace

// String slots match only by exact class, while the value kinds go through dynamic_cast, so
// subclasses of the Float or vector ValueSlots still read as those kinds. Anything else is read as
// a node slot (an id or a list of ids).
SlotKind SlotKindOf(const Slot& slot) {
    if (typeid(slot) == typeid(ValueSlot<NodeTypes::String>))
        return SlotKind::String;
    if (dynamic_cast<const ValueSlot<NodeTypes::Float>*>(&slot) != nullptr)
        return SlotKind::Float;
    if (dynamic_cast<const ValueSlot<NodeTypes::Vec2>*>(&slot) != nullptr)
        return SlotKind::Vec2;
    if (dynamic_cast<const ValueSlot<NodeTypes::Vec3>*>(&slot) != nullptr)
        return SlotKind::Vec3;
    if (dynamic_cast<const ValueSlot<NodeTypes::Vec4>*>(&slot) != nullptr)
        return SlotKind::Vec4;
    return SlotKind::Nodes;
}

// Returns false at the first failing node without looking at later ones; data is already sized to
// the whole array, so entries past that node stay empty.
bool DocumentValidator::CheckNodes(const Value& nodes, std::vector<FieldData>& data, bool& missesResources,
                                   const DocumentLoadOptions& options, DocumentSource& source) {
    data.clear();
    data.resize(nodes.Size());
    missesResources = false;
    bool hasRoot = false;
    // Index of the first node seen with each id, kept only to name it in the duplicate warning;
    // the loader itself lets the later node win.
    std::unordered_map<std::int32_t, rapidjson::SizeType> firstWithId;
    std::vector<std::pair<const NodeClass*, std::string>> warned;
    for (rapidjson::SizeType i = 0; i < nodes.Size(); ++i) {
        const NodeClass* nodeClass = nullptr;
        if (!CheckNode(nodes[i], i, data[i], nodeClass, source))
            return false;
        // No type check is needed here: CheckNode returned true only after the id field passed its
        // check.
        const std::int32_t id = nodes[i]["id"].GetInt();
        if (options.warnUnknownKeys)
            WarnUnknownKeys(nodes[i], *nodeClass, id, warned);
        // try_emplace keeps the first index: for ids 7, 3, 7 at indexes 0, 1, 2, the warning names
        // node 7 at index 2 and the earlier index 0.
        if (auto [first, fresh] = firstWithId.try_emplace(id, i); !fresh)
            Log(DocumentMessages::DuplicateNodeId, id, i, first->second);
        hasRoot = hasRoot || nodeClass->GetNodeClass() == typeid(Document);
        missesResources = missesResources || nodeClass->MissesResources();
    }
    if (!hasRoot) {
        Log(DocumentMessages::NoDocumentNode);
        return false;
    }
    return true;
}

void DocumentValidator::WarnUnknownKeys(const Value& n, const NodeClass& nodeClass, std::int32_t id,
                                        std::vector<std::pair<const NodeClass*, std::string>>& warned) {
    for (const auto& member : n.GetObject()) {
        const std::string_view key = Text(member.name);
        // Keys every node has and keys of this class are both accepted; only the rest can draw a
        // warning.
        if (FindField(CommonNodeFields(), key) != nullptr || FindField(nodeClass.Fields(), key) != nullptr)
            continue;
        std::pair<const NodeClass*, std::string> seen(&nodeClass, std::string(key));
        // At most one warning per class and key, however many nodes repeat it.
        if (std::find(warned.begin(), warned.end(), seen) != warned.end())
            continue;
        warned.push_back(std::move(seen));
        std::vector<std::string_view> known;
        for (const DocumentField& field : CommonNodeFields())
            known.push_back(field.key);
        for (const DocumentField& field : nodeClass.Fields())
            known.push_back(field.key);
        const std::string near = NearestName(key, known);
        if (near.empty())
            Log(DocumentMessages::UnknownFieldKey, id, Printable(nodeClass.GetName()).c_str(), Printable(key).c_str());
        else
            Log(DocumentMessages::UnknownFieldKeyNear, id, Printable(nodeClass.GetName()).c_str(),
                Printable(key).c_str(), near.c_str());
    }
}

bool DocumentValidator::CheckNode(const Value& n, std::size_t index, FieldData& data, const NodeClass*& nodeClass,
                                  DocumentSource& source) {
    if (!n.IsObject()) {
        Log(DocumentMessages::NodeNotAnObject, index);
        return false;
    }
    // The keys every node has, in their table's order: the id first, so that
    // every later message can name the node by it.
    const std::span<const DocumentField> common = CommonNodeFields();
    // The node is named by its array index here, because an id that fails this check cannot name
    // it.
    if (!JsonFieldValues::CheckField(n, common[0], ("Node at index " + std::to_string(index)).c_str(),
                                     DocumentMessages::FieldNotOfType))
        return false;
    const std::int32_t id = n["id"].GetInt();
    const std::string who = "Node " + std::to_string(id);
    // The second common field is checked before n["node"] is read as a string below.
    if (!JsonFieldValues::CheckField(n, common[1], who.c_str(), DocumentMessages::FieldNotOfType))
        return false;
    const Value& className = n["node"];
    nodeClass = NodeRegistry::Get().Find(Text(className));
    if (nodeClass == nullptr) {
        const std::string near = NearestName(Text(className), NodeRegistry::Get().SortedNames());
        if (near.empty())
            Log(DocumentMessages::UnknownNodeClass, id, Printable(Text(className)).c_str());
        else
            Log(DocumentMessages::UnknownNodeClassNear, id, Printable(Text(className)).c_str(), near.c_str());
        return false;
    }
    // The remaining common fields are checked only once the class is known, so the class's own
    // fields come last.
    for (const DocumentField& field : common.subspan(2)) {
        if (!JsonFieldValues::CheckField(n, field, who.c_str(), DocumentMessages::FieldNotOfType))
            return false;
    }
    // The class both validates its fields and fills data with what it prepared; ReadNode later
    // passes that back to ReadFields.
    return nodeClass->CheckFields(JsonFieldValues(n, id, nodeClass->Fields(), source), data);
}

bool DocumentValidator::CheckSlotMember(const Value& member, SlotKind kind, std::int32_t nodeId, const char* slotName,
                                        const NodeIdTable& ids) {
    if (kind == SlotKind::Nodes)
        return CheckNodeIds(member, nodeId, slotName, ids);

    // A member that is not an object has no default, so it fails its kind's check below with that
    // kind's message.
    const Value* defaultValue = member.IsObject() ? Member(member, "default") : nullptr;
    switch (kind) {
    case SlotKind::String:
        if (!IsString(defaultValue)) {
            Log(DocumentMessages::SlotNeedsDefaultString, nodeId, slotName);
            return false;
        }
        return true;  // an "id" is ignored here
    case SlotKind::Float:
        if (defaultValue == nullptr || !defaultValue->IsNumber()) {
            Log(DocumentMessages::SlotNeedsDefaultNumber, nodeId, slotName);
            return false;
        }
        break;
    default: {
        // Vec2, Vec3 and Vec4 share one branch, which picks the field type and the expected key
        // list from the component count.
        const int count = kind == SlotKind::Vec2 ? 2 : kind == SlotKind::Vec3 ? 3 : 4;
        if (defaultValue == nullptr || !JsonFieldValues::HasType(*defaultValue, count == 2   ? FieldType::Vec2
                                                                                : count == 3 ? FieldType::Vec3
                                                                                             : FieldType::Vec4)) {
            Log(DocumentMessages::SlotNeedsDefaultVector, nodeId, slotName,
                count == 2   ? "x, y"
                : count == 3 ? "x, y, z"
                             : "x, y, z, w");
            return false;
        }
        break;
    }
    }

    const Value* id = Member(member, "id");
    if (id == nullptr)
        return true;
    if (!id->IsNumber()) {
        Log(DocumentMessages::SlotIdNotNumber, nodeId, slotName);
        return false;
    }
    // Truncation toward zero matches ConnectById: 3.9 names 3 and -2.5 names -2. Values outside
    // int32 are refused before the cast, which could not represent them, and the message shows the
    // original double.
    const double truncated = std::trunc(id->GetDouble());
    if (truncated < std::numeric_limits<std::int32_t>::min() || truncated > std::numeric_limits<std::int32_t>::max() ||
        ids.count(static_cast<std::int32_t>(truncated)) == 0) {
        Log(DocumentMessages::SlotNamesMissingId, nodeId, slotName, id->GetDouble());
        return false;
    }
    return true;
}

bool DocumentValidator::CheckNodeIds(const Value& member, std::int32_t nodeId, const char* slotName,
                                     const NodeIdTable& ids) {
    // A single id is treated as a list of one, so both shapes share the loop; unlike a value
    // slot's "id", these must be exact ints.
    const Value* list = member.IsArray() ? member.Begin() : &member;
    const rapidjson::SizeType count = member.IsArray() ? member.Size() : 1;
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (!list[i].IsInt()) {
            Log(DocumentMessages::SlotNeedsIds, nodeId, slotName);
            return false;
        }
        if (ids.count(list[i].GetInt()) == 0) {
            Log(DocumentMessages::SlotListNamesMissingId, nodeId, slotName, list[i].GetInt());
            return false;
        }
    }
    return true;
}
