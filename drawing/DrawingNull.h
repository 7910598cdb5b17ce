#pragma once
// A device that draws nothing: for programs and tests that exercise engine
// code without an OpenGL context. It creates no objects (every name is 0,
// every map is null, every program and render target is null), logs nothing
// and counts nothing.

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
    void UnmapVertexBuffer() override {}
    void BindVertexBuffer(unsigned int) override {}
    void EnableVertexAttribute(int, int, int, int) override {}
    void DrawInstanced(int, PrimitiveType, int) override {}
    unsigned int CreateTexture(int, int, TextureFormat) override { return 0; }
    void DeleteTexture(unsigned int) override {}
    void UploadTexture(unsigned int, int, int, TextureFormat, const void*) override {}
    void BindTexture(int, unsigned int, int) override {}
    void SetViewport(int, int, int, int, float, float) override {}
    void SetRenderState(const RenderState&) override {}
    void Clear(bool, bool, std::uint32_t) override {}
    void DisableUnusedVertexAttributes(std::uint64_t) override {}
    int MaxTextureSize() const override { return 0; }
    void ReadPixelsRGB(int width, int height, std::vector<unsigned char>& rgb) override {
        rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    }
    void Finish() override {}
    DrawingCounters Counters() const override { return {}; }
    void SetScissor(bool, int, int, int, int) override {}
    std::unique_ptr<RenderTarget> CreateRenderTarget(int, int, int) override { return nullptr; }
};
