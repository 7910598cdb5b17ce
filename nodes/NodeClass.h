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
// NodeClassOf<C>::Clone builds C(source, NodeCloneTag{}) when C has such a
// constructor (value nodes: the source's value) and a fresh C() otherwise
// (classes with slots: fresh, unconnected slots). Name, layout, listeners and
// consumers are never copied.
//
// A class that stores values in documents describes them (Fields,
// DocumentField.h) and reads them itself, in two steps that the loader calls:
// CheckFields before any node exists, ReadFields into the node it created.
// The defaults: no fields; CheckFields checks the JSON types of the table;
// ReadFields reads nothing.

#include "nodes/DocumentField.h"
#include "nodes/Node.h"

#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class NodeClass {
public:
    // summary: what a node of the class is and gives, in a line, for the
    // reference `vyn classes` prints (a literal: it is kept, not copied).
    NodeClass(std::string name, const std::type_info& nodeClass, std::string_view summary = {});
    // Leaves the registry if it still points here, so nothing dangles at exit.
    virtual ~NodeClass();
    NodeClass(const NodeClass&) = delete;
    NodeClass& operator=(const NodeClass&) = delete;

    // The caller owns the node made. Null when source is null, of another
    // class, or cannot be copied.
    virtual Node* Clone(const Node* source) const = 0;
    // A new node in its default state; the caller owns it.
    virtual Node* Create() const = 0;

    const std::string& GetName() const { return name; }
    const std::type_info& GetNodeClass() const { return nodeClass; }
    std::string_view GetSummary() const { return summary; }

    // What CheckFields makes for ReadFields (decoded data), kept in between.
    struct FieldData {
        virtual ~FieldData() = default;
    };
    using KeptResources = std::vector<std::unique_ptr<DocumentResource>>;

    // The keys of its nodes in documents.
    virtual std::span<const DocumentField> Fields() const { return {}; }
    // True when reading the fields makes textures or vertex buffers and the
    // engine that makes them is not started.
    virtual bool MissesResources() const { return false; }
    // Runs for every node of a document before any node exists: the fields'
    // JSON types, then whatever else the class needs of them. One error line
    // and false refuses the document; warnings leave it loading. What it
    // decodes on the way goes into data.
    virtual bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>& data) const;
    // Stores the checked fields in node, made by this class's Create. What
    // must outlive the load beside the nodes goes into keep. False (after one
    // error line) refuses the document.
    virtual bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<FieldData>& data,
                            KeptResources& keep) const;

private:
    std::string name;
    const std::type_info& nodeClass;
    std::string_view summary;
};

template <typename C>
class NodeClassOf : public NodeClass {
public:
    explicit NodeClassOf(std::string displayName, std::string_view classSummary = {})
        : NodeClass(std::move(displayName), typeid(C), classSummary) {}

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
