#pragma once
// What the shader builder hands a pass: the generated GLSL text and the
// lists the pass needs to feed it.

#include "shaders/StubMetadata.h"

#include <cstdint>
#include <string>
#include <vector>

class Node;

struct ShaderUniform {
    std::int32_t type = 0;         // type id; 7 for a sampler
    std::string name;              // exactly as declared in the text
    Node* node = nullptr;          // the node that supplies the value (not owned), null for a global
    std::int32_t globalIndex = 0;  // 0..12 for a global, 13 for a node's uniform
};

struct ShaderSource {
    std::vector<StubVariable> inputs;     // one per distinct input name, by byte-wise name order
    std::vector<StubVariable> outputs;    // every output of every stub, dependency order
    std::vector<ShaderUniform> uniforms;  // globals of every stub, then value nodes
    std::vector<ShaderUniform> samplers;  // texture nodes
    std::string source;                   // the GLSL text
};
