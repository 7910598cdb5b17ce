#pragma once
// A linked program and what it expects from its caller: value uniforms,
// sampler uniforms and vertex attributes, each with its location, in the
// order OpenGL reports them. Created by DrawingAPI::CreateShaderFromSource
// and owned by the caller; the program name lives until DeleteShader.

#include "base/ValueTypes.h"
#include "drawing/VertexFormat.h"

#include <string>
#include <vector>

struct UniformInfo {
    TypeCode valueType;  // float, vec2, vec3, vec4 or mat4; -1 for any other type
    int location;
    std::string name;
};

struct AttributeInfo {
    TypeCode valueType;         // float, vec2, vec3 or vec4; -1 for any other type
    int location;               // 0 or more
    VertexAttribute attribute;  // 0..3, or -1 when the name is none of the four
    std::string name;
};

struct SamplerInfo {
    int location;
    std::string name;
};

struct ShaderProgram {
    unsigned int program = 0;
    std::vector<UniformInfo> uniforms;      // every active uniform that is not a sampler2D
    std::vector<AttributeInfo> attributes;  // active vertex inputs that have a location
    std::vector<SamplerInfo> samplers;      // active sampler2D uniforms
};

// What the driver said when CreateShaderFromSource last failed: the stage it
// refused and the compiler's or linker's log as given.
struct ShaderFailure {
    enum Stage { None, Vertex, Fragment, Link };
    Stage stage = None;  // None after a success
    std::string log;
};
