#pragma once
// DocumentValidator: checks a parsed document against the file format before
// the loader creates anything, so that a malformed document is refused whole,
// with one error line naming the problem (and the node id once it is known),
// instead of being half built or read past its data.
//
// CheckNodes runs before the first node exists: the shape of every node
// object, the keys every node has and class names, then each node's own
// fields through its class (NodeClass::CheckFields: the JSON types of the
// class's field table, then what else the class needs of them, such as a
// texture's size against its pixel data), and that a "Document" node exists.
// Slot members can only be checked once the nodes exist, because their
// expected shape depends on the kind of slot they name: CheckSlotMember does
// that, ids included.
//
// Surprises that are not errors are warnings: an id used again (the later
// node takes every reference), and whatever a class warns about. Keys that no
// field of the node's class has are ignored, or warned about once per class
// and key when asked (`vyn check`: a misspelt "nmae").
//
// What this does NOT do: check that a connected node has the type its slot
// wants (the slot reports that itself), or complain about unknown slot names
// (the loader reports and skips them).

#include "document/DeserializeDocument.h"
#include "document/DocumentSource.h"
#include "nodes/NodeClass.h"

#include "rapidjson/fwd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Node;
class Slot;

// The loader's table from document id to node.
using NodeIdTable = std::unordered_map<std::int32_t, Node*>;

// How a "slots" member is read, by the kind of slot it names.
enum class SlotKind {
    String,  // {"default": string}
    Float,   // {"default": number, "id": number?}
    Vec2,    // {"default": {"x", "y"}, "id": number?}
    Vec3,    // {"default": {"x", "y", "z"}, "id": number?}
    Vec4,    // {"default": {"x", "y", "z", "w"}, "id": number?}
    Nodes,   // id or [ids]
};

// The kind of a slot, by its class: what a "slots" member naming it holds.
SlotKind SlotKindOf(const Slot& slot);

class DocumentValidator {
public:
    static constexpr int MaxNesting = 256;  // JSON levels a document may use

    // What each node's class made while checking its fields, for reading them.
    using FieldData = std::unique_ptr<NodeClass::FieldData>;

    // nodes: the document's "nodes" value (already known to be an array).
    // data receives one entry per element (see NodeClass::CheckFields).
    // missesResources is set when some node makes textures or vertex buffers
    // while the engine is not started.
    static bool CheckNodes(const rapidjson::Value& nodes, std::vector<FieldData>& data, bool& missesResources,
                           const DocumentLoadOptions& options, DocumentSource& source);

    // A member of node nodeId's "slots" that names a slot of this kind. Every
    // id it holds (an "id" number, truncated, or the ids of a node slot) must
    // be in the table.
    static bool CheckSlotMember(const rapidjson::Value& member, SlotKind kind, std::int32_t nodeId,
                                const char* slotName, const NodeIdTable& ids);

private:
    // Warns about the keys of n that neither every node nor its class has,
    // unless warned about for that class before.
    static void WarnUnknownKeys(const rapidjson::Value& n, const NodeClass& nodeClass, std::int32_t id,
                                std::vector<std::pair<const NodeClass*, std::string>>& warned);
    static bool CheckNode(const rapidjson::Value& n, std::size_t index, FieldData& data, const NodeClass*& nodeClass,
                          DocumentSource& source);
    static bool CheckNodeIds(const rapidjson::Value& member, std::int32_t nodeId, const char* slotName,
                             const NodeIdTable& ids);
};
