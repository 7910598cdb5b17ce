/*
 * Ties each factory's lifetime to its registry entries and supplies the default field steps:
 * CheckFields only checks JSON types, and ReadFields stores nothing and succeeds.
 */
#include "nodes/NodeClass.h"

#include "nodes/NodeRegistry.h"

NodeClass::NodeClass(std::string name_, const std::type_info& nodeClass_, std::string_view summary_)
    : name(std::move(name_)), nodeClass(nodeClass_), summary(summary_) {
    NodeRegistry::Get().Register(this);
}

NodeClass::~NodeClass() { NodeRegistry::Get().Unregister(this); }

bool NodeClass::CheckFields(const FieldValues& values, std::unique_ptr<FieldData>&) const {
    return values.CheckTypes();
}

bool NodeClass::ReadFields(Node&, const FieldValues&, std::unique_ptr<FieldData>&, KeptResources&) const {
    return true;
}
