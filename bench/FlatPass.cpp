/*
 * Builds and draws the reference pass. Create compiles the inline shader pair through the global
 * Device, finds the location of the position attribute and copies the six vertices into a new
 * vertex buffer. Frame clears, then draws them with depth test, culling and blending off. The
 * destructor frees the buffer and the shader. Frame assumes Create returned a pass.
 */
#include "bench/FlatPass.h"

#include "base/ValueTypes.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* VertexSource = "#version 150\n"
                                     "in vec3 aPosition;\n"
                                     "void main() { gl_Position = vec4(aPosition, 1.0); }\n";
constexpr const char* FragmentSource = "#version 150\n"
                                       "out vec4 colour;\n"
                                       "void main() { colour = vec4(0.25, 0.5, 0.75, 1.0); }\n";

constexpr float Quad[6][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};

}  // namespace

std::unique_ptr<FlatPass> FlatPass::Create() {
    if (Device == nullptr)
        return nullptr;
    std::unique_ptr<FlatPass> flat(new FlatPass);
    flat->program = Device->CreateShaderFromSource(VertexSource, FragmentSource);
    if (flat->program == nullptr)
        return nullptr;
    for (const AttributeInfo& attribute : flat->program->attributes)
        if (attribute.attribute == AttributePosition)
            flat->positionLocation = attribute.location;
    // The location stays -1 when no attribute is AttributePosition; Frame shifts 1 by it, so a
    // negative location must never reach Frame.
    if (flat->positionLocation < 0)
        return nullptr;
    flat->vertices = Device->CreateVertexBuffer(sizeof(Quad));
    void* mapped = Device->MapVertexBuffer(flat->vertices);
    // Returning null here destroys the half-made pass, whose destructor deletes the buffer and the
    // shader already made.
    if (mapped == nullptr)
        return nullptr;
    std::memcpy(mapped, Quad, sizeof(Quad));
    Device->UnmapVertexBuffer();
    return flat;
}

FlatPass::~FlatPass() {
    // With no device there is nothing to delete through.
    if (Device == nullptr)
        return;
    if (vertices != 0)
        Device->DeleteVertexBuffer(vertices);
    if (program != nullptr)
        Device->DeleteShader(program->program);
}

void FlatPass::Frame() {
    Device->Clear(true, true, 0);
    Device->SetRenderState({false, CullNone, BlendOff});
    Device->BindShader(program->program);
    Device->BindVertexBuffer(vertices);
    // The offset is 0 and the stride is 12 bytes, one row of Quad.
    Device->EnableVertexAttribute(positionLocation, ValueTypes::Vec3, 0, 3 * sizeof(float));
    // Only the position bit is set: location 0 gives the mask 1, location 2 gives 4.
    Device->DisableUnusedVertexAttributes(std::uint64_t{1} << positionLocation);
    Device->DrawInstanced(6, PrimitiveTriangles, 1);
}
