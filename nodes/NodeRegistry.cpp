/*
 * Keeps two maps, by name and by node class, that point at the same factories. Register and
 * Unregister change both maps, lookups return null on a miss, and SortedNames lists the name keys
 * in order.
 */
#include "nodes/NodeRegistry.h"

#include <algorithm>
#include <iterator>

NodeRegistry& NodeRegistry::Get() {
    // Never destroyed: factories may still unregister during exit.
    static NodeRegistry* registry = new NodeRegistry();
    return *registry;
}

void NodeRegistry::Register(NodeClass* factory) {
    // insert_or_assign rather than insert, so a later factory with the same name or class replaces
    // the earlier one instead of being ignored.
    byName.insert_or_assign(factory->GetName(), factory);
    byClass.insert_or_assign(std::type_index(factory->GetNodeClass()), factory);
}

void NodeRegistry::Unregister(const NodeClass* factory) {
    // Erases by value, not by key, so an entry that now points at a replacing factory survives
    // when the replaced one unregisters.
    std::erase_if(byName, [&](const auto& entry) { return entry.second == factory; });
    std::erase_if(byClass, [&](const auto& entry) { return entry.second == factory; });
}

NodeClass* NodeRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

NodeClass* NodeRegistry::FindByClass(const std::type_info& nodeClass) const {
    auto it = byClass.find(std::type_index(nodeClass));
    return it == byClass.end() ? nullptr : it->second;
}

std::vector<std::string_view> NodeRegistry::SortedNames() const {
    // The views point into the map's keys and stay valid only while those entries exist.
    std::vector<std::string_view> names;
    for (const auto& entry : byName)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}
