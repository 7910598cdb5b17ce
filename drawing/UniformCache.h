#pragma once
// The values the uniforms of each linked program last received, so that a
// uniform is sent again only when its value changed since that program last
// received it. A program's record is made when the program is linked, so
// that sending uniforms never allocates, and is dropped when the program is
// deleted, since a new program may get the same name.
//
// Only the uniforms the driver reported as active are remembered, under
// their value type, and samplers under the texture type (their texture
// unit, an integer). A location the record does not hold, or a value of
// another type than the one recorded there, is never remembered.

#include "base/ValueTypes.h"
#include "drawing/ShaderProgram.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class ProgramUniforms {
public:
    explicit ProgramUniforms(const ShaderProgram& program);

    // Remembers the value (its value type, and its 4-byte words)
    // for the location. False when the location held exactly these bytes
    // already, true when they are new or the location is not remembered.
    bool Store(int location, TypeCode type, const void* value);
    // Every value unknown; nothing is freed.
    void ForgetValues();

private:
    struct Entry {
        int location;
        TypeCode type;
        int offset;  // into words
        bool known;
    };

    std::vector<Entry> entries;  // by location
    std::vector<std::uint32_t> words;
};

class UniformCache {
public:
    // Makes a fresh record for the program, replacing any kept under its name.
    ProgramUniforms& Add(const ShaderProgram& program);
    void Remove(unsigned int program);
    // The record of a program, or null for one this cache does not know.
    ProgramUniforms* Find(unsigned int program);
    void ForgetValues();

private:
    std::unordered_map<unsigned int, ProgramUniforms> programs;
};
