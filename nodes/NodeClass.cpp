#include "nodes/NodeClass.h"

#include "nodes/NodeRegistry.h"

NodeClass::NodeClass(std::string name_, const std::type_info& nodeClass_)
    : name(std::move(name_)), nodeClass(nodeClass_) {
    NodeRegistry::Get().Register(this);
}

NodeClass::~NodeClass() { NodeRegistry::Get().Unregister(this); }
