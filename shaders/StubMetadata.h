#pragma once
// A shader stub in analysed form: its name, return type, GLSL body and the
// parameters, engine-wide uniforms, stage inputs and stage outputs it
// declares. Types are the codes of base/ValueTypes.h.
//
// Parameter records are referred to by identity (a stub node keys its slot
// table by them, ordered by address), so they live in one contiguous vector
// filled once, in declaration order: address order is declaration order and
// an address never changes while the metadata lives. The metadata is
// immutable once built.

#include "base/TextPlace.h"
#include "base/ValueTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StubVariable {
    TypeCode type = ValueTypes::Void;
    std::string name;
};

struct StubGlobal {
    TypeCode type = ValueTypes::Void;  // always the global's own type
    std::string name;                  // one of the Shaders::GlobalUniforms names
    std::int32_t index = 0;            // into Shaders::GlobalUniforms
};

struct StubMetadata {
    std::string name;
    TypeCode returnType = ValueTypes::Void;
    std::string source;  // body lines, each ended by one line feed
    // For each body line, its line in the stub's own text, counted from 1
    // (a line feed, a carriage return or the pair ends a line), so that a
    // compiler's complaint about the body can name the line the author wrote.
    std::vector<std::int32_t> sourceLines;
    // Where the stub's text stands in the file the user edits, when known,
    // so that a compiler's complaint can be given as the line an editor
    // jumps to.
    std::shared_ptr<const TextOrigin> origin;
    std::vector<StubVariable> parameters;
    std::vector<StubGlobal> globals;
    std::vector<StubVariable> inputs;
    std::vector<StubVariable> outputs;
};
