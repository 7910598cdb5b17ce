#pragma once
// Points a shader's vertex attributes into an interleaved vertex buffer.
// Made by DrawingAPI::CreateAttributeMapper; owned by the caller.

#include <vector>

struct GLFunctions;

class AttributeMapper {
public:
    virtual ~AttributeMapper() = default;
};

struct AttributeBinding {
    int location;
    int componentCount;          // 1..4
    unsigned int componentType;  // always GL_FLOAT
    int byteOffset;              // of the attribute inside a vertex
};

class AttributeMapperOpenGL : public AttributeMapper {
public:
    AttributeMapperOpenGL(const GLFunctions& functions, int vertexStride) : gl(functions), stride(vertexStride) {}

    void Add(const AttributeBinding& binding) { bindings.push_back(binding); }
    int Stride() const { return stride; }
    const std::vector<AttributeBinding>& Bindings() const { return bindings; }

    // Enables and points every binding, in order, into the bound vertex buffer.
    void Apply() const;

private:
    const GLFunctions& gl;
    int stride;  // bytes from one vertex to the next
    std::vector<AttributeBinding> bindings;
};
