#pragma once
// Writes one complete GLSL 150 shader from the graph of stubs rooted at a
// stub node: declarations of stage inputs, stage outputs and uniforms, one
// function per stub made from its body, and a main that calls the stubs in
// dependency order and passes results along. Value and texture nodes that
// feed stub parameters become uniforms named "<prefix>_uniform_<u>"; globals
// keep their own names.
//
// A failed build still yields a ShaderSource holding what was collected and
// written until the failure; the GLSL compiler then rejects the text.
//
// Each declaration is written once per stage: stubs that read the same global
// or declare the same input or output share one line (and one record). Two
// different declarations of one name (another type, or an input and an output)
// are reported naming both stubs, and the first one is kept.
//
// The dependency walk keeps its own stack, so a chain of stubs of any length
// needs no native stack; a cycle of stubs is reported once and the text then
// uses a variable before it is assigned, which the compiler rejects.
//
// What this does NOT do: check that a stub's return type fits the parameter
// it feeds, look inside stub bodies, or change anything in the graph.

#include "shaders/ShaderSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Node;
class StubNode;

struct NodeBuildInfo {
    std::string variableName;                // "_var_<k>" for a stub, "<prefix>_uniform_<u>" otherwise
    std::string functionName;                // "_func_<k>" for a stub, empty otherwise
    TypeCode returnType = ValueTypes::Void;  // stubs only
    bool walking = false;                    // on the dependency walk's stack
};

class ShaderBuilder {
public:
    // Null (after logging) when the root is null; a ShaderSource otherwise,
    // owned by the caller.
    static std::unique_ptr<ShaderSource> FromStub(StubNode* root, const std::string& prefix);

    // The GLSL name of a type id; "UNKNOWN_TYPE" (logged) for an id without one.
    static const char* GetTypeString(std::int32_t type);

private:
    ShaderBuilder(StubNode* root, std::string prefix);

    // Steps 1 to 8 of a build; false at the first failure.
    bool Build(StubNode* root);
    bool CollectDependencies(Node* root);
    // Enters a declaration once; false (after an error line naming both
    // stubs) when the name was declared differently before.
    bool Declare(const StubNode& stub, const char* keyword, std::int32_t type, const std::string& name);
    void AssignNames();
    bool CollectStubMetadata(StubNode* stub, NodeBuildInfo& info);
    void CollectNodeUniforms();
    // Room for the whole text and the stubs' line runs, from what was collected.
    void ReserveText();
    void GenerateDeclarations();
    bool GenerateSourceFunctions();
    bool GenerateSourceMain();

    // The number of the line that the next character written to text
    // starts, counted from 1.
    std::int32_t NextLineNumber();
    // The build info of a node reached by the walk, or null.
    NodeBuildInfo* FindInfo(Node* node);
    // The node connected to a parameter's slot; null when the parameter has
    // no table entry, no slot or no connected node.
    static Node* ConnectedTo(const StubNode& stub, const StubVariable& parameter);

    std::string prefix;
    std::vector<Node*> order;  // dependency order, each node once
    std::unordered_map<Node*, NodeBuildInfo> infos;
    // Each node's entry in infos, parallel to order: looked up once, since
    // in a long chain every lookup is a miss of the processor's cache.
    std::vector<NodeBuildInfo*> orderInfos;
    std::string text;
    std::size_t countedUpTo = 0;    // bytes of text whose line ends are in linesCounted
    std::int32_t linesCounted = 0;  // line ends in text before countedUpTo
    std::map<std::string, StubVariable> inputsByName;
    struct Declaration {
        std::string line;  // e.g. "in vec2 vTexCoord"
        std::string stub;  // the name of the stub that declared it first
    };
    std::unordered_map<std::string, Declaration> declared;  // by declared name
    std::vector<StubVariable> inputs;
    std::vector<StubVariable> outputs;
    std::vector<ShaderUniform> uniforms;
    std::vector<ShaderUniform> samplers;
    std::vector<ShaderStubLines> stubLines;
};
