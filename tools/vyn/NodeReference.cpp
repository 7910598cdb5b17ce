/*
 * Builds the reference data for each registered node class, in sorted name order. It creates a
 * throwaway instance of each class to read its type, slots and stub status, and turns the defaults
 * of float, vector and string slots into JSON text. WithArticle gives a type name its "a" or "an".
 */
#include "tools/vyn/NodeReference.h"

#include "nodes/NodeClass.h"
#include "nodes/NodeRegistry.h"
#include "nodes/Slot.h"
#include "nodes/ValueSlot.h"
#include "shaders/StubNode.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <memory>

namespace {

std::string Number(float value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.5f gives "0.5".
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

std::string Vector(std::initializer_list<float> components) {
    const char* names[] = {"x", "y", "z", "w"};
    std::string text = "{";
    int i = 0;
    for (const float c : components) {
        // Keys follow the order x, y, z, w; {1, 0.5} becomes {"x": 1, "y": 0.5}.
        text += std::string(i == 0 ? "" : ", ") + "\"" + names[i] + "\": " + Number(c);
        ++i;
    }
    return text + "}";
}

std::string JsonString(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The rapidjson writer adds the quotes and escapes the text, so the result is a valid JSON
    // string.
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

template <NodeType N>
const ValueType<N>* DefaultOf(const Slot& slot) {
    // The cast gives null for a slot of any other value type, which lets DefaultText try each type
    // in turn.
    const auto* valueSlot = dynamic_cast<const ValueSlot<N>*>(&slot);
    return valueSlot != nullptr ? &valueSlot->GetDefault().GetStoredValue() : nullptr;
}

std::string DefaultText(const Slot& slot) {
    if (const float* v = DefaultOf<NodeTypes::Float>(slot))
        return Number(*v);
    if (const vec2* v = DefaultOf<NodeTypes::Vec2>(slot))
        return Vector({v->x, v->y});
    if (const vec3* v = DefaultOf<NodeTypes::Vec3>(slot))
        return Vector({v->x, v->y, v->z});
    if (const vec4* v = DefaultOf<NodeTypes::Vec4>(slot))
        return Vector({v->x, v->y, v->z, v->w});
    if (const std::string* v = DefaultOf<NodeTypes::String>(slot))
        return JsonString(*v);
    // Slots of any other type have no default text, and the field is left empty.
    return {};
}

}  // namespace

std::vector<ClassReference> NodeClassReferences() {
    std::vector<ClassReference> classes;
    for (const std::string_view name : NodeRegistry::Get().SortedNames()) {
        const NodeClass& nodeClass = *NodeRegistry::Get().Find(name);
        // The instance exists only to be inspected and is destroyed at the end of each step;
        // classes that create nothing are left out.
        const std::unique_ptr<Node> node(nodeClass.Create());
        if (node == nullptr)
            continue;
        ClassReference reference{std::string(name),  nodeClass.GetSummary(),
                                 node->GetType(),    {},
                                 nodeClass.Fields(), dynamic_cast<StubNode*>(node.get()) != nullptr};
        for (const Slot* slot : node->GetSlots())
            reference.slots.push_back(
                {slot->GetNameText(), slot->GetType(), slot->IsMulti(), SlotKindOf(*slot), DefaultText(*slot)});
        classes.push_back(std::move(reference));
    }
    return classes;
}

std::string WithArticle(NodeType type) {
    const std::string_view name = NodeTypeName(type);
    // Only lowercase vowels count, and an empty name gets "a ".
    const bool vowel = !name.empty() && std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}
