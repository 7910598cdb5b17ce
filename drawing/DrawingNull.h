#pragma once
// A device that draws nothing: for programs and tests that exercise engine
// code without an OpenGL context. It creates no objects (every name is 0,
// every map is null, every program is null) and logs nothing.

#include "drawing/DrawingAPI.h"

class DrawingNull : public DrawingAPI {
public:
    void ResetState() override {}
    std::unique_ptr<ShaderProgram> CreateShaderFromSource(const char*, const char*) override { return nullptr; }
    void BindShader(unsigned int) override {}
    void SetUniform(int, int, const float*) override {}
    void DeleteShader(unsigned int) override {}
    unsigned int CreateVertexBuffer(int) override { return 0; }
    void DeleteVertexBuffer(unsigned int) override {}
    void* MapVertexBuffer(unsigned int) override { return nullptr; }
    void UnmapVertexBuffer(unsigned int) override {}
    std::unique_ptr<AttributeMapper> CreateAttributeMapper(const std::vector<VertexElement>&,
                                                           const std::vector<AttributeInfo>&, int) override {
        return std::make_unique<AttributeMapper>();
    }
    void BindVertexBuffer(unsigned int) override {}
    void EnableVertexAttribute(int, int, int, int) override {}
    unsigned int CreateIndexBuffer(int) override { return 0; }
    void DeleteIndexBuffer(unsigned int) override {}
    void* MapIndexBuffer(unsigned int) override { return nullptr; }
    void UnmapIndexBuffer(unsigned int) override {}
    void BindIndexBuffer(unsigned int) override {}
    void DrawIndexed(unsigned int, int, unsigned int, const AttributeMapper*, PrimitiveType) override {}
    void Draw(unsigned int, int, const AttributeMapper*, PrimitiveType) override {}
    void DrawInstanced(unsigned int, int, PrimitiveType, int) override {}
    unsigned int CreateTexture(int, int, TextureFormat) override { return 0; }
    void DeleteTexture(unsigned int) override {}
    void UploadTexture(unsigned int, int, int, TextureFormat, const void*) override {}
    void UpdateTextureRegion(unsigned int, int, int, int, int, TextureFormat, const void*) override {}
    void BindTexture(int, unsigned int, int) override {}
    void SetViewport(int, int, int, int, float, float) override {}
    void SetRenderState(const RenderState&) override {}
    void Clear(bool, bool, std::uint32_t) override {}
    void DisableUnusedVertexAttributes(std::uint64_t) override {}
    int MaxTextureSize() const override { return 0; }
};
