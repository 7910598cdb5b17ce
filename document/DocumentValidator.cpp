#include "document/DocumentValidator.h"

#include "base/Base64.h"
#include "base/Logger.h"
#include "base/Utf8.h"
#include "drawing/TextureFormat.h"
#include "drawing/VertexFormat.h"
#include "nodes/Document.h"
#include "nodes/NodeRegistry.h"
#include "nodes/ValueNode.h"
#include "render/MeshNode.h"
#include "shaders/StubNode.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

using Value = rapidjson::Value;

constexpr std::int64_t MaxBytes = std::numeric_limits<int>::max();  // sizes are held in int

const Value* Member(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool IsString(const Value* v) { return v != nullptr && v->IsString(); }

std::string_view Text(const Value& v) { return {v.GetString(), v.GetStringLength()}; }
bool IsInt(const Value* v) { return v != nullptr && v->IsInt(); }

// The texture "type" names are matched as C strings; a name with a NUL byte
// inside is none of them.
TextureFormat FormatOf(const Value& type) {
    if (std::strlen(type.GetString()) != type.GetStringLength())
        return TextureFormatUnknown;
    return TextureFormatFromName(type.GetString());
}

}  // namespace

bool DocumentValidator::IsVector(const Value& v, int count) {
    static const char* const keys[] = {"x", "y", "z", "w"};
    if (!v.IsObject())
        return false;
    for (int i = 0; i < count; ++i) {
        const Value* c = Member(v, keys[i]);
        if (c == nullptr || !c->IsNumber())
            return false;
    }
    return true;
}

bool DocumentValidator::CheckNodes(const Value& nodes, std::vector<PixelBytes>& pixels, bool& needsResources) {
    pixels.clear();
    pixels.resize(nodes.Size());
    needsResources = false;
    bool hasRoot = false;
    std::unordered_map<std::int32_t, rapidjson::SizeType> firstWithId;
    for (rapidjson::SizeType i = 0; i < nodes.Size(); ++i) {
        const std::type_info* nodeClass = nullptr;
        if (!CheckNode(nodes[i], i, pixels[i], nodeClass))
            return false;
        const std::int32_t id = nodes[i]["id"].GetInt();
        if (auto [first, fresh] = firstWithId.try_emplace(id, i); !fresh)
            Logger::Log(LogWarning, L"[DocumentValidator::CheckNodes():68]: ",
                        "Node %d at index %u has the id of the node at index %u; every reference to it goes to the "
                        "later one",
                        id, i, first->second);
        hasRoot = hasRoot || *nodeClass == typeid(Document);
        needsResources = needsResources || *nodeClass == typeid(StaticValueNode<NodeTypes::Texture>) ||
                         *nodeClass == typeid(StaticMeshNode);
    }
    if (!hasRoot) {
        Logger::Log(LogError, L"[DocumentValidator::CheckNodes():70]: ", "Document has no \"Document\" node");
        return false;
    }
    return true;
}

bool DocumentValidator::CheckNode(const Value& n, std::size_t index, PixelBytes& pixels,
                                  const std::type_info*& nodeClass) {
    static const wchar_t prefix[] = L"[DocumentValidator::CheckNode():78]: ";
    if (!n.IsObject()) {
        Logger::Log(LogError, prefix, "Node at index %zu is not an object", index);
        return false;
    }
    const Value* idValue = Member(n, "id");
    if (!IsInt(idValue)) {
        Logger::Log(LogError, prefix, "Node at index %zu: \"id\" is missing or not a 32-bit integer", index);
        return false;
    }
    const std::int32_t id = idValue->GetInt();
    const Value* className = Member(n, "node");
    if (!IsString(className)) {
        Logger::Log(LogError, prefix, "Node %d: \"node\" is missing or not a string", id);
        return false;
    }
    const NodeClass* factory =
        NodeRegistry::Get().Find(std::string_view(className->GetString(), className->GetStringLength()));
    if (factory == nullptr) {
        Logger::Log(LogError, prefix, "Node %d: unknown node class \"%s\"", id, Printable(Text(*className)).c_str());
        return false;
    }
    nodeClass = &factory->GetNodeClass();
    const Value* name = Member(n, "name");
    if (name != nullptr && !name->IsString()) {
        Logger::Log(LogError, prefix, "Node %d: \"name\" is not a string", id);
        return false;
    }
    const Value* position = Member(n, "position");
    if (position != nullptr && !IsVector(*position, 2)) {
        Logger::Log(LogError, prefix, "Node %d: \"position\" is not an object with numbers x, y", id);
        return false;
    }
    const Value* slots = Member(n, "slots");
    if (slots != nullptr && !slots->IsObject()) {
        Logger::Log(LogError, prefix, "Node %d: \"slots\" is not an object", id);
        return false;
    }

    const Value* value = Member(n, "value");
    if (*nodeClass == typeid(StaticValueNode<NodeTypes::Float>)) {
        if (value == nullptr || !value->IsNumber()) {
            Logger::Log(LogError, prefix, "Node %d: \"value\" is missing or not a number", id);
            return false;
        }
    } else if (*nodeClass == typeid(StaticValueNode<NodeTypes::Vec3>)) {
        if (value == nullptr || !IsVector(*value, 3)) {
            Logger::Log(LogError, prefix, "Node %d: \"value\" is missing or not an object with numbers x, y, z", id);
            return false;
        }
    } else if (*nodeClass == typeid(StaticValueNode<NodeTypes::Vec4>)) {
        if (value == nullptr || !IsVector(*value, 4)) {
            Logger::Log(LogError, prefix, "Node %d: \"value\" is missing or not an object with numbers x, y, z, w", id);
            return false;
        }
    } else if (*nodeClass == typeid(StubNode)) {
        const Value* source = Member(n, "source");
        if (!IsString(source)) {
            Logger::Log(LogError, prefix, "Node %d: \"source\" is missing or not a string", id);
            return false;
        }
        CheckStubText(Text(*source), id);
    } else if (*nodeClass == typeid(StaticValueNode<NodeTypes::Texture>)) {
        return CheckTexture(n, id, pixels);
    } else if (*nodeClass == typeid(StaticMeshNode)) {
        return CheckMesh(n, id);
    }
    return true;
}

bool DocumentValidator::CheckTexture(const Value& n, std::int32_t id, PixelBytes& pixels) {
    static const wchar_t prefix[] = L"[DocumentValidator::CheckTexture():148]: ";
    for (const char* key : {"width", "height"}) {
        if (!IsInt(Member(n, key))) {
            Logger::Log(LogError, prefix, "Node %d: \"%s\" is missing or not a 32-bit integer", id, key);
            return false;
        }
    }
    for (const char* key : {"type", "base64"}) {
        if (!IsString(Member(n, key))) {
            Logger::Log(LogError, prefix, "Node %d: \"%s\" is missing or not a string", id, key);
            return false;
        }
    }
    const int width = n["width"].GetInt();
    const int height = n["height"].GetInt();
    if (width < 0 || height < 0) {
        Logger::Log(LogError, prefix, "Node %d: texture size %d x %d is negative", id, width, height);
        return false;
    }
    // An unknown type is reported by the loader and gets no pixel bytes.
    const int bytesPerPixel = BytesPerPixel(FormatOf(n["type"]));
    if (bytesPerPixel == 0)
        return true;
    const std::int64_t pixelCount = std::int64_t{width} * height;  // at most 2^62
    if (pixelCount > MaxBytes / bytesPerPixel) {
        Logger::Log(LogError, prefix, "Node %d: texture of %d x %d pixels is too large", id, width, height);
        return false;
    }
    const std::int64_t size = pixelCount * bytesPerPixel;
    if (size == 0)
        return true;
    // Decoded once, straight into the buffer the texture keeps: not cleared
    // first, never copied again.
    const Value& base64 = n["base64"];
    const std::string_view text(base64.GetString(), base64.GetStringLength());
    PixelBytes bytes(new unsigned char[MaxDecodedBase64Size(text.size())]);
    const std::size_t decoded = DecodeBase64Into(text, bytes.get());
    if (static_cast<std::int64_t>(decoded) < size) {
        Logger::Log(LogError, prefix, "Node %d: texture needs %lld bytes but its base64 decodes to %zu", id,
                    static_cast<long long>(size), decoded);
        return false;
    }
    pixels = std::move(bytes);
    return true;
}

bool DocumentValidator::CheckMesh(const Value& n, std::int32_t id) {
    static const wchar_t prefix[] = L"[DocumentValidator::CheckMesh():189]: ";
    for (const char* key : {"format", "vertexcount"}) {
        if (!IsInt(Member(n, key))) {
            Logger::Log(LogError, prefix, "Node %d: \"%s\" is missing or not a 32-bit integer", id, key);
            return false;
        }
    }
    const Value* vertices = Member(n, "vertices");
    bool numbers = vertices != nullptr && vertices->IsArray();
    for (rapidjson::SizeType i = 0; numbers && i < vertices->Size(); ++i)
        numbers = (*vertices)[i].IsNumber();
    if (!numbers) {
        Logger::Log(LogError, prefix, "Node %d: \"vertices\" is missing or not an array of numbers", id);
        return false;
    }
    const int format = n["format"].GetInt();
    const int count = n["vertexcount"].GetInt();
    if ((format & ~KnownAttributeMask) != 0) {
        Logger::Log(LogError, prefix, "Node %d: mesh format %d has bits above 3", id, format);
        return false;
    }
    if (count < 0) {
        Logger::Log(LogError, prefix, "Node %d: negative vertex count %d", id, count);
        return false;
    }
    const int stride = VertexFormat(format).Stride();
    const std::int64_t size = std::int64_t{count} * stride;
    if (size > MaxBytes) {
        Logger::Log(LogError, prefix, "Node %d: %d vertices of %d bytes are too large", id, count, stride);
        return false;
    }
    if (std::int64_t{vertices->Size()} > size / 4) {
        Logger::Log(LogError, prefix, "Node %d: %u vertex numbers are more than the %lld the buffer holds", id,
                    vertices->Size(), static_cast<long long>(size / 4));
        return false;
    }
    if (std::int64_t{vertices->Size()} < size / 4)
        Logger::Log(LogWarning, L"[DocumentValidator::CheckMesh():223]: ",
                    "Node %d: %d vertices need %lld numbers but \"vertices\" has %u; the mesh holds the %d vertices "
                    "they give",
                    id, count, static_cast<long long>(size / 4), vertices->Size(),
                    stride == 0 ? count : static_cast<int>((std::int64_t{vertices->Size()} * 4 + stride - 1) / stride));
    return true;
}

void DocumentValidator::CheckStubText(std::string_view source, std::int32_t id) {
    static const wchar_t prefix[] = L"[DocumentValidator::CheckStubText():232]: ";
    const std::size_t nul = source.find('\0');
    if (nul != std::string_view::npos) {
        Logger::Log(LogWarning, prefix,
                    "Node %d: stub source has a NUL byte at offset %zu; the text after it is ignored", id, nul);
        source = source.substr(0, nul);
    }
    const std::size_t invalid = FindInvalidUtf8(source);
    if (invalid != std::string_view::npos)
        Logger::Log(LogWarning, prefix, "Node %d: stub source is not UTF-8 at offset %zu", id, invalid);
}

bool DocumentValidator::CheckSlotMember(const Value& member, SlotKind kind, std::int32_t nodeId, const char* slotName,
                                        const NodeIdTable& ids) {
    static const wchar_t prefix[] = L"[DocumentValidator::CheckSlotMember():230]: ";
    if (kind == SlotKind::Nodes)
        return CheckNodeIds(member, nodeId, slotName, ids);

    const Value* defaultValue = member.IsObject() ? Member(member, "default") : nullptr;
    switch (kind) {
    case SlotKind::String:
        if (!IsString(defaultValue)) {
            Logger::Log(LogError, prefix, "Node %d: slot \"%s\" needs {\"default\": string}", nodeId, slotName);
            return false;
        }
        return true;  // an "id" is ignored here
    case SlotKind::Float:
        if (defaultValue == nullptr || !defaultValue->IsNumber()) {
            Logger::Log(LogError, prefix, "Node %d: slot \"%s\" needs {\"default\": number}", nodeId, slotName);
            return false;
        }
        break;
    default: {
        const int count = kind == SlotKind::Vec2 ? 2 : kind == SlotKind::Vec3 ? 3 : 4;
        if (defaultValue == nullptr || !IsVector(*defaultValue, count)) {
            Logger::Log(LogError, prefix, "Node %d: slot \"%s\" needs {\"default\": {%s}}", nodeId, slotName,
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
        Logger::Log(LogError, prefix, "Node %d: slot \"%s\": \"id\" is not a number", nodeId, slotName);
        return false;
    }
    const double truncated = std::trunc(id->GetDouble());
    if (truncated < std::numeric_limits<std::int32_t>::min() || truncated > std::numeric_limits<std::int32_t>::max() ||
        ids.count(static_cast<std::int32_t>(truncated)) == 0) {
        Logger::Log(LogError, prefix, "Node %d: slot \"%s\" names id %.17g, which no node has", nodeId, slotName,
                    id->GetDouble());
        return false;
    }
    return true;
}

bool DocumentValidator::CheckNodeIds(const Value& member, std::int32_t nodeId, const char* slotName,
                                     const NodeIdTable& ids) {
    static const wchar_t prefix[] = L"[DocumentValidator::CheckNodeIds():278]: ";
    const Value* list = member.IsArray() ? member.Begin() : &member;
    const rapidjson::SizeType count = member.IsArray() ? member.Size() : 1;
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (!list[i].IsInt()) {
            Logger::Log(LogError, prefix, "Node %d: slot \"%s\" needs an id or an array of ids", nodeId, slotName);
            return false;
        }
        if (ids.count(list[i].GetInt()) == 0) {
            Logger::Log(LogError, prefix, "Node %d: slot \"%s\" names id %d, which no node has", nodeId, slotName,
                        list[i].GetInt());
            return false;
        }
    }
    return true;
}
