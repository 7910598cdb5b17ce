#pragma once
// NodeRegistry: the process-wide table of node class factories, by display
// name (exact, case-sensitive) and by node class. Factories register
// themselves during static initialisation (see NodeClass.h); Get() creates the
// registry on first use, so the order of static initialisation does not matter.
//
// What this does NOT do: own factories, or get destroyed.

#include "nodes/NodeClass.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

class NodeRegistry {
public:
    static NodeRegistry& Get();

    // A second factory of the same name or class replaces the first.
    void Register(NodeClass* factory);
    // Removes the entries that point at this factory.
    void Unregister(const NodeClass* factory);

    // Null for a name or class no factory has.
    NodeClass* Find(std::string_view name) const;
    NodeClass* FindByClass(const std::type_info& nodeClass) const;

    const auto& GetByName() const { return byName; }
    // Every class name, in byte order: for listings, and for a "did you
    // mean" that does not depend on the table's order.
    std::vector<std::string_view> SortedNames() const;
    const auto& GetByClass() const { return byClass; }

private:
    NodeRegistry() = default;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::unordered_map<std::string, NodeClass*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, NodeClass*> byClass;
};
