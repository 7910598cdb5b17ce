#pragma once
// The only road from the engine to the graphics hardware. GPU objects are
// plain 32-bit OpenGL names, 0 meaning none; their owners delete them through
// this interface. Value types are the codes of base/ValueTypes.h, values
// handed over as a pointer to their floats.
//
// A device may drop a call that would set a state to the value it already
// has (the OpenGL device does, through its state caches); callers simply say
// what they want on every draw.
//
// The operations keep their established order; operations added later go
// after Clear.

#include "drawing/RenderTarget.h"
#include "drawing/ShaderProgram.h"
#include "drawing/TextureFormat.h"
#include "drawing/VertexFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

// 0 triangles, 1 lines, 2 line strip; any other value draws points.
using PrimitiveType = int;
enum : PrimitiveType { PrimitiveTriangles = 0, PrimitiveLines = 1, PrimitiveLineStrip = 2, PrimitivePoints = 3 };

// 0 and 1: front faces culled; 2: culling off; other values change nothing.
using CullMode = int;
enum : CullMode { CullFront = 0, CullFrontToo = 1, CullNone = 2 };

// 0 off; 1 additive (one, one); 2 alpha (src alpha, one minus src alpha);
// other values change nothing.
using BlendMode = int;
enum : BlendMode { BlendOff = 0, BlendAdditive = 1, BlendAlpha = 2 };

struct RenderState {
    bool depthTest = false;
    CullMode cullMode = CullNone;
    BlendMode blendMode = BlendOff;
};

// What a device did with the calls asked of it, counted from its creation.
struct DrawingCounters {
    std::uint64_t calls = 0;     // calls that reached the driver
    std::uint64_t filtered = 0;  // calls the state caches found redundant and dropped
};

class DrawingAPI {
public:
    virtual ~DrawingAPI() = default;

    // Puts the OpenGL state and the device's caches to their start values.
    virtual void ResetState() = 0;

    // Compiles and links two GLSL texts; null (after logging why) on failure.
    virtual std::unique_ptr<ShaderProgram> CreateShaderFromSource(const char* vertexSource,
                                                                  const char* fragmentSource) = 0;
    virtual void BindShader(unsigned int program) = 0;
    // Sets a uniform of the bound program.
    virtual void SetUniform(int location, int valueType, const float* value) = 0;
    virtual void DeleteShader(unsigned int program) = 0;

    virtual unsigned int CreateVertexBuffer(int byteSize) = 0;
    virtual void DeleteVertexBuffer(unsigned int buffer) = 0;
    // Null when the driver cannot map the buffer.
    virtual void* MapVertexBuffer(unsigned int buffer) = 0;
    // Unmaps the bound vertex buffer: the one MapVertexBuffer bound.
    virtual void UnmapVertexBuffer() = 0;
    virtual void BindVertexBuffer(unsigned int buffer) = 0;
    // Points one attribute into the bound vertex buffer.
    virtual void EnableVertexAttribute(int location, int valueType, int byteOffset, int stride) = 0;

    // Draws count vertices of the bound vertex buffer, instanceCount times.
    // Binds no vertex buffer and points no attribute: the caller has.
    virtual void DrawInstanced(int count, PrimitiveType primitive, int instanceCount) = 0;

    // Storage, sampling parameters and mipmaps; 0 for a format outside 1..4.
    virtual unsigned int CreateTexture(int width, int height, TextureFormat format) = 0;
    virtual void DeleteTexture(unsigned int texture) = 0;
    // Reads width * height * BytesPerPixel(format) bytes; nothing for an unknown format.
    virtual void UploadTexture(unsigned int texture, int width, int height, TextureFormat format,
                               const void* pixels) = 0;
    // Binds the texture on the unit and points the sampler at that unit.
    virtual void BindTexture(int location, unsigned int texture, int unit) = 0;
    virtual void SetViewport(int x, int y, int width, int height, float nearDepth, float farDepth) = 0;
    virtual void SetRenderState(const RenderState& state) = 0;
    // Sets the clear colour (packed 0xRRGGBB, alpha 1) even when color is false.
    virtual void Clear(bool color, bool depth, std::uint32_t rgb) = 0;

    // Disables every vertex attribute array enabled earlier whose location
    // is not in usedLocations (bit n = location n). A draw calls it after
    // pointing its own attributes so that it never reads an array left
    // enabled by an earlier draw.
    virtual void DisableUnusedVertexAttributes(std::uint64_t usedLocations) = 0;

    // The largest width and height of a texture the driver holds, in pixels;
    // 0 when there is no driver to ask.
    virtual int MaxTextureSize() const = 0;

    // Why the last CreateShaderFromSource returned null, so a caller that
    // knows where the text came from can point at its own lines. A device
    // that compiles nothing never has a failure to tell.
    virtual const ShaderFailure& LastShaderFailure() const {
        static const ShaderFailure none;
        return none;
    }

    // The lower left width x height pixels of the framebuffer being drawn
    // (the window's back buffer: what the next present shows) as R, G, B
    // bytes, top row first, into rgb (resized to width * height * 3). Waits
    // for the draws before it.
    virtual void ReadPixelsRGB(int width, int height, std::vector<unsigned char>& rgb) = 0;

    // Waits until the driver has carried out every call made so far: for
    // timing a frame, or to have work the driver defers done now instead of
    // in the next frame.
    virtual void Finish() = 0;
    virtual DrawingCounters Counters() const = 0;

    // While on, drawing and clearing change only the pixels of the rectangle
    // whose lower left corner is (x, y), in pixels of the bound framebuffer;
    // off (OpenGL's start state) changes every pixel. The rectangle is not
    // used while off.
    virtual void SetScissor(bool on, int x, int y, int width, int height) = 0;

    // An offscreen picture of width x height pixels with `samples` samples a
    // pixel (1: no multisampling). Null, after one error line, when the
    // driver cannot make it.
    virtual std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height, int samples) = 0;
};
