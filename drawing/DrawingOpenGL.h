#pragma once
// The OpenGL device. Every operation that sets a binding, an enable, the
// program in use, a vertex array or a uniform goes through a state cache, so
// a call that would set a state to the value it already has never reaches
// OpenGL: the wanted value is compared with the cache, the call is made only
// when they differ, and the cache then takes the wanted value. Nothing is
// read back. The caches describe OpenGL only as long as nobody else changes
// its state; ResetState brings both back to the start state.
//
// The caches hold: the depth test, face culling, blending and scissor test
// enables, the cull face, the blend function, the scissor rectangle and the
// clear colour; the array buffer
// bound; the program in use, and for each program the device linked the
// value each of its uniforms (samplers included) last received; the active
// texture unit and the 2D texture bound on units 0..47; which vertex
// attribute arrays 0..63 are enabled and where each points.
//
// Deleting a buffer, texture or program through the device makes the caches
// forget it, since a new object may get the same name. SetStateCaching(false)
// lets every call through for debugging (the caches are still kept, so
// switching back on is safe at any time).
//
// Deliberate limits of the caches:
// - Texture units outside 0..47, attribute locations outside 0..63 and
//   uniform locations the program did not report always reach OpenGL.
// - A TextureFormat outside 1..4 has no OpenGL form: CreateTexture returns 0
//   and makes nothing, UploadTexture uploads nothing.
// - ResetState treats the active unit as 0 and the array buffer as 0 without
//   telling OpenGL so; everything else it does not set is forgotten.
//
// With VYN_GL_DEBUG set, every call is checked for OpenGL errors (GLDebug.h).
//
// What this does NOT do: own or delete the objects it creates, check OpenGL
// errors outside the debug mode, or create a vertex array object (the context
// is a compatibility one).

#include "drawing/CachedValue.h"
#include "drawing/DrawingAPI.h"
#include "drawing/GLFunctions.h"
#include "drawing/UniformCache.h"

#include <utility>

class DrawingOpenGL : public DrawingAPI {
public:
    static constexpr int CachedTextureUnits = 48;
    static constexpr int TrackedAttributeLocations = 64;

    // Fills the process's table of entry points from `loader` (given by
    // whoever made the context), reports the OpenGL version and issues the
    // start state. Every OpenGL call goes through `calls` when given (it must
    // outlive the device), else through that table.
    explicit DrawingOpenGL(GLEntryLoader loader, const GLFunctions* calls = nullptr);

    // True when a current context answered through the loaded entry points.
    bool Started() const { return started; }

    void ResetState() override;

    std::unique_ptr<ShaderProgram> CreateShaderFromSource(const char* vertexSource,
                                                          const char* fragmentSource) override;
    void BindShader(unsigned int program) override;
    void SetUniform(int location, int valueType, const float* value) override;
    void DeleteShader(unsigned int program) override;

    unsigned int CreateVertexBuffer(int byteSize) override;
    void DeleteVertexBuffer(unsigned int buffer) override;
    void* MapVertexBuffer(unsigned int buffer) override;
    void UnmapVertexBuffer() override;
    void BindVertexBuffer(unsigned int buffer) override;
    void EnableVertexAttribute(int location, int valueType, int byteOffset, int stride) override;

    void DrawInstanced(int count, PrimitiveType primitive, int instanceCount) override;

    unsigned int CreateTexture(int width, int height, TextureFormat format) override;
    void DeleteTexture(unsigned int texture) override;
    void UploadTexture(unsigned int texture, int width, int height, TextureFormat format, const void* pixels) override;
    void BindTexture(int location, unsigned int texture, int unit) override;
    void SetViewport(int x, int y, int width, int height, float nearDepth, float farDepth) override;
    void SetRenderState(const RenderState& state) override;
    void Clear(bool color, bool depth, std::uint32_t rgb) override;

    void DisableUnusedVertexAttributes(std::uint64_t usedLocations) override;
    int MaxTextureSize() const override;
    const ShaderFailure& LastShaderFailure() const override { return shaderFailure; }
    // Defined beside RenderTargetOpenGL.
    std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height, int samples) override;

    void ReadPixelsRGB(int width, int height, std::vector<unsigned char>& rgb) override;
    void Finish() override;
    DrawingCounters Counters() const override { return {gl.Calls(), filtered}; }
    void SetScissor(bool on, int x, int y, int width, int height) override;

    // The one switch for debugging: false lets every call reach OpenGL.
    void SetStateCaching(bool on) { caching = on; }
    // Sends every later call through `calls` (null: the process's table of
    // entry points), for tracing; the caches carry on unchanged.
    void RouteCalls(const GLFunctions* calls) { gl.Use(calls != nullptr ? calls : &GLEntryPoints()); }

private:
    struct Rectangle {
        int x, y, width, height;
        bool operator==(const Rectangle&) const = default;
    };

    // Where a vertex attribute array points.
    struct ArrayPointer {
        unsigned int buffer;
        int components;
        int stride;
        int byteOffset;
        bool operator==(const ArrayPointer&) const = default;
    };

    // True, counting one call saved, when caching and the cache holds the
    // wanted value already.
    template <typename T>
    bool Unchanged(const CachedValue<T>& cache, const T& wanted);

    void IssueStartState();
    void ForgetUnsetState();
    void SetEnabled(GLenum capability, CachedValue<bool>& cache, bool on);
    void SetCullFront();
    void SetBlendFunction(GLenum source, GLenum destination);
    void SetBlendMode(BlendMode mode);
    void SetClearColor(std::uint32_t rgb);
    void BindArrayBuffer(unsigned int buffer);
    // Binds a 2D texture on the active unit, through that unit's cache entry.
    void BindTexture2D(unsigned int texture);
    void SetSamplerUnit(int location, int unit);
    void RememberUniforms(const ShaderProgram& program);
    bool CompileAndAttachShader(unsigned int program, unsigned int stage, const char* source);

    bool started = false;
    mutable CountedGLFunctions gl;  // mutable: a const query (MaxTextureSize) counts its call too
    bool caching = true;
    std::uint64_t filtered = 0;

    CachedValue<bool> depthTest;
    CachedValue<bool> culling;
    CachedValue<GLenum> cullFace;
    CachedValue<bool> blending;
    CachedValue<std::pair<GLenum, GLenum>> blendFunction;
    CachedValue<std::uint32_t> clearColor;  // packed 0xRRGGBB
    CachedValue<bool> scissorTest;
    CachedValue<Rectangle> scissorBox;  // pixels
    CachedValue<unsigned int> arrayBuffer;
    CachedValue<unsigned int> programInUse;
    ProgramUniforms* programUniforms = nullptr;  // of the program in use, when known
    UniformCache uniforms;
    CachedValue<int> activeUnit;
    CachedValue<unsigned int> boundTextures[CachedTextureUnits];
    std::uint64_t enabledArrays = 0;  // bit n: the array at location n is enabled
    CachedValue<ArrayPointer> arrayPointers[TrackedAttributeLocations];
    ShaderFailure shaderFailure;
    mutable int maxTextureSize = 0;  // asked once, on first use
};
