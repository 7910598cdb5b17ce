#pragma once
// The OpenGL device. Every operation that changes a binding or an enable goes
// through a state cache, so a redundant OpenGL call is never issued: the
// wanted value is compared with the cache, the call is made only when they
// differ, and the cache then takes the wanted value. Nothing is read back.
// The caches describe OpenGL only as long as nobody else changes its state;
// ResetState brings both back to the start state.
//
// Deliberate limits of the caches:
// - Texture units 0..47 are cached; a bind on any other unit (negative or
//   48 and above) always reaches OpenGL and is not remembered.
// - A TextureFormat outside 1..4 has no OpenGL form: CreateTexture returns 0
//   and makes nothing, UploadTexture and UpdateTextureRegion upload nothing.
// - Vertex attribute arrays at locations 0..63 are tracked as enabled so
//   that DisableUnusedVertexAttributes, Draw and DrawIndexed can switch off
//   arrays the current draw does not use.
//
// With VYN_GL_DEBUG set, every call is checked for OpenGL errors (GLDebug.h).
//
// What this does NOT do: own or delete the objects it creates, check OpenGL
// errors outside the debug mode, or create a vertex array object (the context
// is a compatibility one).

#include "drawing/DrawingAPI.h"
#include "drawing/GLFunctions.h"

class DrawingOpenGL : public DrawingAPI {
public:
    static constexpr int CachedTextureUnits = 48;

    // Starts GLEW, reports the OpenGL version and issues the start state.
    // Every OpenGL call goes through `calls` when given (it must outlive the
    // device), else through the entry points GLEW loaded.
    explicit DrawingOpenGL(const GLFunctions* calls = nullptr);

    void ResetState() override;

    std::unique_ptr<ShaderProgram> CreateShaderFromSource(const char* vertexSource,
                                                          const char* fragmentSource) override;
    void BindShader(unsigned int program) override;
    void SetUniform(int location, int valueType, const float* value) override;
    void DeleteShader(unsigned int program) override;

    unsigned int CreateVertexBuffer(int byteSize) override;
    void DeleteVertexBuffer(unsigned int buffer) override;
    void* MapVertexBuffer(unsigned int buffer) override;
    void UnmapVertexBuffer(unsigned int buffer) override;
    std::unique_ptr<AttributeMapper> CreateAttributeMapper(const std::vector<VertexElement>& formatElements,
                                                           const std::vector<AttributeInfo>& shaderAttributes,
                                                           int stride) override;
    void BindVertexBuffer(unsigned int buffer) override;
    void EnableVertexAttribute(int location, int valueType, int byteOffset, int stride) override;

    unsigned int CreateIndexBuffer(int byteSize) override;
    void DeleteIndexBuffer(unsigned int buffer) override;
    void* MapIndexBuffer(unsigned int buffer) override;
    void UnmapIndexBuffer(unsigned int buffer) override;
    void BindIndexBuffer(unsigned int buffer) override;

    void DrawIndexed(unsigned int indexBuffer, int indexCount, unsigned int vertexBuffer, const AttributeMapper* mapper,
                     PrimitiveType primitive) override;
    void Draw(unsigned int vertexBuffer, int vertexCount, const AttributeMapper* mapper,
              PrimitiveType primitive) override;
    void DrawInstanced(unsigned int indexBuffer, int count, PrimitiveType primitive, int instanceCount) override;

    unsigned int CreateTexture(int width, int height, TextureFormat format) override;
    void DeleteTexture(unsigned int texture) override;
    void UploadTexture(unsigned int texture, int width, int height, TextureFormat format, const void* pixels) override;
    void UpdateTextureRegion(unsigned int texture, int y, int width, int x, int height, TextureFormat format,
                             const void* pixels) override;
    void BindTexture(int location, unsigned int texture, int unit) override;
    void SetViewport(int x, int y, int width, int height, float nearDepth, float farDepth) override;
    void SetRenderState(const RenderState& state) override;
    void Clear(bool color, bool depth, std::uint32_t rgb) override;

    void DisableUnusedVertexAttributes(std::uint64_t usedLocations) override;
    int MaxTextureSize() const override;

    void SetBlendMode(BlendMode mode);
    void SetClearColor(std::uint32_t rgb);

    // Locations whose attribute array the device has enabled (bit n = location n).
    std::uint64_t EnabledVertexAttributes() const { return enabledAttributes; }

private:
    void IssueStartState();
    void BindArrayBuffer(unsigned int buffer);
    void BindElementBuffer(unsigned int buffer);
    // Binds a 2D texture on the active unit, through that unit's cache entry.
    void BindTexture2D(unsigned int texture);
    void MarkAttributeEnabled(int location);
    void ApplyMapper(const AttributeMapper* mapper);
    bool CompileAndAttachShader(unsigned int program, unsigned int stage, const char* source);

    GLFunctions loaded;
    const GLFunctions* gl;

    unsigned int boundArrayBuffer = 0;
    unsigned int boundElementBuffer = 0;
    int boundTextures[CachedTextureUnits];  // -1: unknown
    int activeUnit = 0;
    bool depthTest = false;
    CullMode cullMode = CullNone;
    BlendMode blendMode = BlendOff;
    bool blending = false;
    std::uint32_t clearColor = 0;  // packed 0xRRGGBB
    std::uint64_t enabledAttributes = 0;
    mutable int maxTextureSize = 0;  // asked once, on first use
};
