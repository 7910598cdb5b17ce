#pragma once
// NodeClass: the factory of one node class, found by display name through the
// NodeRegistry. Each node class has one factory struct with one static
// instance, which registers itself during static initialisation:
//
//   struct NodeClass_SceneNode : NodeClassOf<SceneNode> {
//       NodeClass_SceneNode() : NodeClassOf("Scene") {}
//   };
//   static NodeClass_SceneNode nodeClassSceneNode;
//
// Shape:
//   virtual Node* Clone(const Node* source) const;  // null when source is null,
//                                                   // of another class, or on failure
//   virtual Node* Create() const;                   // a new node in its default state
//   const std::string& GetName() const;
// The caller owns the returned node.
//
// NodeClassOf<C>::Clone builds C(source, NodeCloneTag{}) when C has such a
// constructor (value nodes: the source's value) and a fresh C() otherwise
// (classes with slots: fresh, unconnected slots). Name, layout, listeners and
// consumers are never copied.

#include "nodes/Node.h"

#include <new>
#include <string>
#include <typeinfo>

class NodeClass {
public:
    NodeClass(std::string name, const std::type_info& nodeClass);
    // Leaves the registry if it still points here, so nothing dangles at exit.
    virtual ~NodeClass();
    NodeClass(const NodeClass&) = delete;
    NodeClass& operator=(const NodeClass&) = delete;

    virtual Node* Clone(const Node* source) const = 0;
    virtual Node* Create() const = 0;

    const std::string& GetName() const { return name; }
    const std::type_info& GetNodeClass() const { return nodeClass; }

private:
    std::string name;
    const std::type_info& nodeClass;
};

template <typename C>
class NodeClassOf : public NodeClass {
public:
    explicit NodeClassOf(std::string displayName) : NodeClass(std::move(displayName), typeid(C)) {}

    Node* Clone(const Node* source) const override {
        const C* typed = dynamic_cast<const C*>(source);
        if (typed == nullptr || typeid(*source) != typeid(C))
            return nullptr;
        try {
            if constexpr (requires { C(*typed, NodeCloneTag{}); })
                return new C(*typed, NodeCloneTag{});
            else
                return new C();
        } catch (...) {
            return nullptr;
        }
    }

    Node* Create() const override {
        try {
            return new C();
        } catch (...) {
            return nullptr;
        }
    }
};
