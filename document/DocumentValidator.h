#pragma once
// DocumentValidator: checks a parsed document against the file format before
// the loader creates anything, so that a malformed document is refused whole,
// with one error line naming the problem (and the node id once it is known),
// instead of being half built or read past its data.
//
// CheckNodes runs before the first node exists: the shape of every node
// object, the JSON type of every key the loader reads, class names, texture
// sizes against their pixel data, mesh formats, counts and sizes, and that a
// "Document" node exists. Slot members can only be checked once the nodes
// exist, because their expected shape depends on the kind of slot they name:
// CheckSlotMember does that, ids included.
//
// Surprises that are not errors are warnings: an id used again (the later
// node takes every reference), a mesh with fewer numbers than its vertices
// need, a stub source with a NUL byte or bytes that are not UTF-8.
//
// What this does NOT do: look at keys the loader ignores, check that a
// connected node has the type its slot wants (the slot reports that itself),
// or complain about unknown slot names (the loader reports and skips them).

#include "rapidjson/fwd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class Node;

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

class DocumentValidator {
public:
    static constexpr int MaxNesting = 256;  // JSON levels a document may use

    // The decoded base64 bytes of one texture node, at least its width x
    // height x bytes per pixel, in the buffer the texture then keeps.
    using PixelBytes = std::unique_ptr<unsigned char[]>;

    // nodes: the document's "nodes" value (already known to be an array).
    // pixels receives one entry per element: the pixel bytes of a "Texture"
    // node with pixels, null otherwise. needsResources is set when some node
    // makes textures or vertex buffers.
    static bool CheckNodes(const rapidjson::Value& nodes, std::vector<PixelBytes>& pixels, bool& needsResources);

    // A member of node nodeId's "slots" that names a slot of this kind. Every
    // id it holds (an "id" number, truncated, or the ids of a node slot) must
    // be in the table.
    static bool CheckSlotMember(const rapidjson::Value& member, SlotKind kind, std::int32_t nodeId,
                                const char* slotName, const NodeIdTable& ids);

    // True when v is an object with numbers under the first count of x, y, z, w.
    static bool IsVector(const rapidjson::Value& v, int count);

private:
    static bool CheckNode(const rapidjson::Value& n, std::size_t index, PixelBytes& pixels,
                          const std::type_info*& nodeClass);
    static bool CheckTexture(const rapidjson::Value& n, std::int32_t id, PixelBytes& pixels);
    static bool CheckMesh(const rapidjson::Value& n, std::int32_t id);
    // Warnings only: text the analyzer will not see, bytes that are not UTF-8.
    static void CheckStubText(std::string_view source, std::int32_t id);
    static bool CheckNodeIds(const rapidjson::Value& member, std::int32_t nodeId, const char* slotName,
                             const NodeIdTable& ids);
};
