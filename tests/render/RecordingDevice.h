/*
 * Wraps another DrawingAPI and forwards every call to it unchanged, while keeping lists that tests
 * can read afterwards. It records each instanced draw, deleted programs and vertex buffers,
 * enabled attribute locations, uniform locations and the number of shader builds. BindShader and
 * SetScissor update boundProgram and scissorOn. DrawInstanced copies those two values into each
 * draw it records, so a draw shows the program and scissor state that were set through this
 * wrapper before it. Forget empties the lists between test phases. The wrapped device is held by
 * reference and must outlive the wrapper.
 */
#pragma once
// A drawing device that passes every call on to the real OpenGL device and
// writes down the calls the render nodes' tests look at.

#include "drawing/DrawingAPI.h"

#include <cstdint>
#include <vector>

// One entry per DrawInstanced call; the first three fields are the call's arguments and the last
// two are the recorder's state at that moment.
struct InstancedDraw {
    int count;
    PrimitiveType primitive;
    int instanceCount;
    unsigned int program;  // bound when the draw was issued
    bool scissored;        // the scissor test was on
};

class RecordingDevice : public DrawingAPI {
public:
    explicit RecordingDevice(DrawingAPI& target) : real(target) {}

    // Clears what was recorded but leaves boundProgram and scissorOn alone, because these mirror
    // device state that is still in effect; a draw recorded after Forget still reports the program
    // bound before it.
    void Forget() {
        draws.clear();
        deletedPrograms.clear();
        deletedVertexBuffers.clear();
        enabledLocations.clear();
        uniformLocations.clear();
        shaderBuilds = 0;
    }

    std::vector<InstancedDraw> draws;
    std::vector<unsigned int> deletedPrograms;
    std::vector<unsigned int> deletedVertexBuffers;
    std::vector<int> enabledLocations;  // EnableVertexAttribute calls
    std::vector<int> uniformLocations;  // SetUniform calls
    int shaderBuilds = 0;
    // Zero until the first BindShader through this wrapper; binds made on the real device directly
    // are not seen here.
    unsigned int boundProgram = 0;
    bool scissorOn = false;

    void ResetState() override { real.ResetState(); }
    std::unique_ptr<ShaderProgram> CreateShaderFromSource(const char* vertexSource,
                                                          const char* fragmentSource) override {
        // Counted before forwarding, so a build is counted whatever the real device returns.
        ++shaderBuilds;
        return real.CreateShaderFromSource(vertexSource, fragmentSource);
    }
    void BindShader(unsigned int program) override {
        boundProgram = program;
        real.BindShader(program);
    }
    void SetUniform(int location, int valueType, const float* value) override {
        uniformLocations.push_back(location);
        real.SetUniform(location, valueType, value);
    }
    void DeleteShader(unsigned int program) override {
        deletedPrograms.push_back(program);
        real.DeleteShader(program);
    }
    unsigned int CreateVertexBuffer(int byteSize) override { return real.CreateVertexBuffer(byteSize); }
    void DeleteVertexBuffer(unsigned int buffer) override {
        deletedVertexBuffers.push_back(buffer);
        real.DeleteVertexBuffer(buffer);
    }
    void* MapVertexBuffer(unsigned int buffer) override { return real.MapVertexBuffer(buffer); }
    void UnmapVertexBuffer() override { real.UnmapVertexBuffer(); }
    void BindVertexBuffer(unsigned int buffer) override { real.BindVertexBuffer(buffer); }
    void EnableVertexAttribute(int location, int valueType, int byteOffset, int stride) override {
        enabledLocations.push_back(location);
        real.EnableVertexAttribute(location, valueType, byteOffset, stride);
    }
    void DrawInstanced(int count, PrimitiveType primitive, int instanceCount) override {
        // Order matches call order, so tests can index draws to check drawing order.
        draws.push_back({count, primitive, instanceCount, boundProgram, scissorOn});
        real.DrawInstanced(count, primitive, instanceCount);
    }
    unsigned int CreateTexture(int width, int height, TextureFormat format) override {
        return real.CreateTexture(width, height, format);
    }
    void DeleteTexture(unsigned int texture) override { real.DeleteTexture(texture); }
    void UploadTexture(unsigned int texture, int width, int height, TextureFormat format, const void* pixels) override {
        real.UploadTexture(texture, width, height, format, pixels);
    }
    void BindTexture(int location, unsigned int texture, int unit) override {
        real.BindTexture(location, texture, unit);
    }
    void SetViewport(int x, int y, int width, int height, float nearDepth, float farDepth) override {
        real.SetViewport(x, y, width, height, nearDepth, farDepth);
    }
    void SetRenderState(const RenderState& state) override { real.SetRenderState(state); }
    void Clear(bool color, bool depth, std::uint32_t rgb) override { real.Clear(color, depth, rgb); }
    std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height, int samples) override {
        return real.CreateRenderTarget(width, height, samples);
    }
    void DisableUnusedVertexAttributes(std::uint64_t usedLocations) override {
        real.DisableUnusedVertexAttributes(usedLocations);
    }
    int MaxTextureSize() const override { return real.MaxTextureSize(); }
    void ReadPixelsRGB(int width, int height, std::vector<unsigned char>& rgb) override {
        real.ReadPixelsRGB(width, height, rgb);
    }
    void Finish() override { real.Finish(); }
    DrawingCounters Counters() const override { return real.Counters(); }
    void SetScissor(bool on, int x, int y, int width, int height) override {
        // Updated on every call, including calls that turn the test off, so later draws report
        // scissored as false.
        scissorOn = on;
        real.SetScissor(on, x, y, width, height);
    }

private:
    // Not owned; every forwarded call goes through this reference.
    DrawingAPI& real;
};
