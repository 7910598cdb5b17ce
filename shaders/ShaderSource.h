#pragma once
// What the shader builder hands a pass: the generated GLSL text and the
// lists the pass needs to feed it.

#include "shaders/StubMetadata.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Node;

struct ShaderUniform {
    std::int32_t type = 0;         // type id; 7 for a sampler
    std::string name;              // exactly as declared in the text
    Node* node = nullptr;          // the node that supplies the value (not owned), null for a global
    std::int32_t globalIndex = 0;  // 0..12 for a global, 13 for a node's uniform
};

// A run of lines of the generated text copied from one stub's body.
struct ShaderStubLines {
    std::int32_t firstLine = 0;                // its first line in the generated text, counted from 1
    std::string stub;                          // the stub's name
    std::vector<std::int32_t> sourceLines;     // for each line of the run, its line in the stub's text
    std::shared_ptr<const TextOrigin> origin;  // where the stub's text stands in a file, or null
};

// Where one line of a generated text came from.
struct ShaderLineOrigin {
    const std::string* stub = nullptr;  // null: written by the builder itself
    std::int32_t line = 0;              // in the stub's text, or in the generated text when stub is null
    const TextOrigin* file = nullptr;   // where the stub's text stands, when known
};

struct ShaderSource {
    std::vector<StubVariable> inputs;        // one per distinct input name, by byte-wise name order
    std::vector<StubVariable> outputs;       // every output of every stub, dependency order
    std::vector<ShaderUniform> uniforms;     // globals of every stub, then value nodes
    std::vector<ShaderUniform> samplers;     // texture nodes
    std::string source;                      // the GLSL text
    std::vector<ShaderStubLines> stubLines;  // every stub body in the text, in text order

    // The origin of a line of `source` (counted from 1).
    ShaderLineOrigin OriginOf(std::int32_t line) const;
};
