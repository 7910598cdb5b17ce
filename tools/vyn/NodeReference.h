#pragma once
// What the code says of every node class, gathered once for the reference
// (`vyn classes`) and the document schema (`vyn schema document`): the class
// registry's names and summaries, the slots a new node of each class has,
// and each class's field table. Nothing here is written by hand.
//
// What this does NOT do: know a stub's parameters (they follow its source),
// or need OpenGL (nodes are made and dropped without loading anything).

#include "document/DocumentValidator.h"
#include "nodes/DocumentField.h"
#include "nodes/NodeType.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SlotReference {
    std::string name;
    NodeType type;
    bool multi;
    SlotKind kind;             // what a "slots" member for it holds
    std::string defaultValue;  // a value slot's own default as JSON text; "" for node slots
};

struct ClassReference {
    std::string name;
    std::string_view summary;
    NodeType gives;
    std::vector<SlotReference> slots;  // a new node's listed slots, in order
    std::span<const DocumentField> fields;
    bool parameterSlots;  // more slots follow the node's own values (a stub's parameters)
};

// Every registered class, by name in byte order.
std::vector<ClassReference> NodeClassReferences();

// "a mesh" for 11, "an any node" never: the type with its article.
std::string WithArticle(NodeType type);
