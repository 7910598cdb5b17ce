/*
 * Implements the device's OpenGL calls around one pattern: a setter asks Unchanged whether its
 * CachedValue already holds the wanted value, makes the call through `gl` only when it does not,
 * then stores the value with Set. The constructor loads entry points, logs the context version,
 * optionally routes calls through the checking table and then issues the start state, after which
 * the caches are known. ResetState and ForgetUnsetState mark what the device did not set as
 * unknown. Delete methods drop every cache entry naming the deleted object. Uniform values live
 * per program in `uniforms`, and `programUniforms` points at the record of the program in use, or
 * is null while that program is unknown or was not linked here.
 */
#include "DrawingOpenGL.h"

#include "base/ValueTypes.h"
#include "drawing/DrawingMessages.h"
#include "drawing/GLContextInfo.h"
#include "drawing/GLDebug.h"

#include <algorithm>
#include <cstdint>

namespace {

// The three enums handed to TexImage2D for one TextureFormat: storage format, layout of the given
// pixels and their channel type.
struct GLTextureForm {
    GLenum internalFormat;
    GLenum pixelFormat;
    GLenum channelType;
};

// Indexed by TextureFormat - 1. Half floats are uploaded as GL_HALF_FLOAT so
// that exactly the 8 bytes of an RGBA16F pixel are read.
constexpr GLTextureForm TextureForms[] = {
    {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE},
    {GL_RGBA16, GL_BGRA, GL_UNSIGNED_SHORT},
    {GL_RGBA16F, GL_BGRA, GL_HALF_FLOAT},
    {GL_RGBA32F, GL_BGRA, GL_FLOAT},
};

// Formats outside 1..4 give null; for example 0 or 5 give null, and 3 gives index 2, the RGBA16F
// row with GL_HALF_FLOAT.
const GLTextureForm* FindTextureForm(TextureFormat format) {
    if (format < 1 || format > static_cast<int>(std::size(TextureForms)))
        return nullptr;
    return &TextureForms[format - 1];
}

// Any primitive type not listed falls back to GL_POINTS.
GLenum PrimitiveMode(PrimitiveType primitive) {
    switch (primitive) {
    case PrimitiveTriangles:
        return GL_TRIANGLES;
    case PrimitiveLines:
        return GL_LINES;
    case PrimitiveLineStrip:
        return GL_LINE_STRIP;
    default:
        return GL_POINTS;
    }
}

}  // namespace

// With caching off this is always false, so the call is made, but callers still Set the cache
// afterwards, which keeps it current for when caching returns.
template <typename T>
bool DrawingOpenGL::Unchanged(const CachedValue<T>& cache, const T& wanted) {
    if (!caching || !cache.Holds(wanted))
        return false;
    ++filtered;
    return true;
}

// `gl` points at the process table before LoadGLEntryPoints fills it, so it only becomes callable
// after the next line.
DrawingOpenGL::DrawingOpenGL(GLEntryLoader loader, const GLFunctions* calls)
    : gl(calls != nullptr ? calls : &GLEntryPoints()) {
    LoadGLEntryPoints(loader);
    // Asked of the driver itself, not through `calls`: what a device issues
    // starts with its start state.
    const OpenGLVersion version = ContextVersion(GLEntryPoints());
    // Started is true only when GL_VERSION parsed as major.minor.
    started = version.known;
    if (!started) {
        Log(DrawingMessages::CannotInitializeOpenGL);
    } else {
        struct VersionRow {
            const wchar_t* name;
            int version;  // major * 10 + minor
        };
        // Rows ascend, so the last match is the highest listed version at or below the context's.
        // For example, 3.3 matches up to "3.3" and fails at 40. A 4.6 context reports "4.3". A 1.2
        // context reports "1.2.1", since that row follows "1.2" with the same number.
        const VersionRow versions[] = {
            {L"1.1", 11}, {L"1.2", 12}, {L"1.2.1", 12}, {L"1.3", 13}, {L"1.4", 14}, {L"1.5", 15},
            {L"2.0", 20}, {L"2.1", 21}, {L"3.0", 30}, {L"3.1", 31}, {L"3.2", 32}, {L"3.3", 33},
            {L"4.0", 40}, {L"4.1", 41}, {L"4.2", 42}, {L"4.3", 43},
        };
        const wchar_t* found = nullptr;
        for (const VersionRow& row : versions)
            if (version.AtLeast(row.version))
                found = row.name;
        if (found != nullptr)
            Log(DrawingMessages::OpenGLVersionFound, found);
        else
            Log(DrawingMessages::OpenGLNotFound);
        // Only a warning; the device is still built and Started stays true.
        if (!version.AtLeast(20))
            Log(DrawingMessages::OpenGL2Needed);
    }

    // Wrapped before IssueStartState, so the start-state calls are checked too.
    if (GLDebug::Requested())
        gl.Use(GLDebug::Checked(calls != nullptr ? *calls : GLEntryPoints()));
    IssueStartState();
}

// Each enable and the clear colour are sent to OpenGL and recorded together, so the caches start
// equal to the context.
void DrawingOpenGL::IssueStartState() {
    gl->Disable(GL_CULL_FACE);
    culling.Set(false);
    gl->Disable(GL_BLEND);
    blending.Set(false);
    gl->Disable(GL_DEPTH_TEST);
    depthTest.Set(false);
    gl->ClearColor(0, 0, 0, 1);
    // 0 is the packed form of the black just set, since SetClearColor always adds alpha 1.
    clearColor.Set(0);
    // The depth mask has no cache and is sent every time.
    gl->DepthMask(GL_TRUE);
    // Recorded with no OpenGL call, so the caches take unit 0 and no array buffer as given.
    activeUnit.Set(0);
    arrayBuffer.Set(0);
    ForgetUnsetState();
}

// What the start state does not set may be anything.
void DrawingOpenGL::ForgetUnsetState() {
    cullFace.Forget();
    blendFunction.Forget();
    scissorTest.Forget();
    scissorBox.Forget();
    programInUse.Forget();
    // With the program in use unknown, SetUniform sends every value until BindShader finds a
    // record again.
    programUniforms = nullptr;
    // Stored uniform values can no longer be trusted once the program in use is unknown, so they
    // are dropped.
    uniforms.ForgetValues();
    for (CachedValue<unsigned int>& entry : boundTextures)
        entry.Forget();
    for (CachedValue<ArrayPointer>& pointer : arrayPointers)
        pointer.Forget();
}

// Unlike IssueStartState, the clear colour goes through SetClearColor; forgetting it first makes
// Unchanged false, so the call is made even with caching on.
void DrawingOpenGL::ResetState() {
    gl->Disable(GL_CULL_FACE);
    culling.Set(false);
    gl->Disable(GL_BLEND);
    blending.Set(false);
    gl->Disable(GL_DEPTH_TEST);
    depthTest.Set(false);
    clearColor.Forget();
    SetClearColor(0);
    gl->DepthMask(GL_TRUE);
    activeUnit.Set(0);
    arrayBuffer.Set(0);
    ForgetUnsetState();
}

// When the device did not link `name`, Find leaves programUniforms null and every later SetUniform
// reaches OpenGL.
void DrawingOpenGL::BindShader(unsigned int name) {
    if (Unchanged(programInUse, name))
        return;
    gl->UseProgram(name);
    programInUse.Set(name);
    programUniforms = uniforms.Find(name);
}

// `value` must hold 1, 2, 3, 4 or 16 floats for Float1 to Matrix4.
void DrawingOpenGL::SetUniform(int location, int valueType, const float* value) {
    const UniformSetter setter = ValueTypes::Uniform(valueType);
    // A sampler's unit is set by BindTexture.
    if (setter == UniformSetter::None || setter == UniformSetter::Sampler)
        return;
    // Store runs even with caching off, so the program's record stays current; with no record the
    // call is always treated as a change.
    const bool changed = programUniforms == nullptr || programUniforms->Store(location, valueType, value);
    if (!changed && caching) {
        ++filtered;
        return;
    }
    switch (setter) {
    case UniformSetter::Float1:
        gl->Uniform1f(location, value[0]);
        break;
    case UniformSetter::Float2:
        gl->Uniform2fv(location, 1, value);
        break;
    case UniformSetter::Float3:
        gl->Uniform3fv(location, 1, value);
        break;
    case UniformSetter::Float4:
        gl->Uniform4fv(location, 1, value);
        break;
    case UniformSetter::Matrix4:
        gl->UniformMatrix4fv(location, 1, GL_FALSE, value);
        break;
    case UniformSetter::None:
    case UniformSetter::Sampler:
        break;
    }
}

// Called once a program has linked; if the program in use already has this name, later SetUniform
// calls compare against the new record.
void DrawingOpenGL::RememberUniforms(const ShaderProgram& linked) {
    ProgramUniforms& record = uniforms.Add(linked);
    if (programInUse.Known() && programInUse.Value() == linked.program)
        programUniforms = &record;
}

void DrawingOpenGL::DeleteShader(unsigned int name) {
    gl->DeleteProgram(name);
    // The record goes first, so a later program given the same name starts with no stored values.
    uniforms.Remove(name);
    if (programInUse.Known() && programInUse.Value() == name) {
        // Still in use until another program is, but no longer ours to name.
        programInUse.Forget();
        programUniforms = nullptr;
    }
}

void DrawingOpenGL::BindArrayBuffer(unsigned int buffer) {
    if (Unchanged(arrayBuffer, buffer))
        return;
    gl->BindBuffer(GL_ARRAY_BUFFER, buffer);
    arrayBuffer.Set(buffer);
}

// Binding before BufferData makes the storage go to the new buffer. The buffer stays bound and its
// contents are undefined until mapped and written.
unsigned int DrawingOpenGL::CreateVertexBuffer(int byteSize) {
    GLuint buffer = 0;
    gl->GenBuffers(1, &buffer);
    BindArrayBuffer(buffer);
    gl->BufferData(GL_ARRAY_BUFFER, byteSize, nullptr, GL_STATIC_DRAW);
    return buffer;
}

void DrawingOpenGL::DeleteVertexBuffer(unsigned int buffer) {
    gl->DeleteBuffers(1, &buffer);
    // OpenGL unbinds a deleted buffer from the target and from the arrays.
    if (arrayBuffer.Known() && arrayBuffer.Value() == buffer)
        arrayBuffer.Set(0);
    // A later buffer with the same name then makes VertexAttribPointer be sent again.
    for (CachedValue<ArrayPointer>& pointer : arrayPointers)
        if (pointer.Known() && pointer.Value().buffer == buffer)
            pointer.Forget();
}

// UnmapVertexBuffer acts on whatever is bound to GL_ARRAY_BUFFER, so no other buffer may be bound
// between mapping and unmapping.
void* DrawingOpenGL::MapVertexBuffer(unsigned int buffer) {
    BindArrayBuffer(buffer);
    return gl->MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
}

void DrawingOpenGL::UnmapVertexBuffer() { gl->UnmapBuffer(GL_ARRAY_BUFFER); }

void DrawingOpenGL::BindVertexBuffer(unsigned int buffer) { BindArrayBuffer(buffer); }

// Attributes are always read as unnormalized floats from the bound array buffer, `byteOffset`
// bytes into it.
void DrawingOpenGL::EnableVertexAttribute(int location, int valueType, int byteOffset, int stride) {
    const int components = ValueTypes::AttributeWidth(valueType);
    if (components == 0) {
        // Enabling the array without a valid pointer would let the draw read
        // whatever the array pointed at before, so it stays as it is.
        Log(DrawingMessages::UnhandledVertexAttributeType);
        return;
    }
    // A negative location is skipped only after the type check, so a bad type is still logged.
    if (location < 0)
        return;
    // Locations 64 and up get bit 0: they are always enabled and never recorded. For example,
    // location 70 leaves enabledArrays as it was. The check also avoids shifting by 64 or more.
    const bool tracked = location < TrackedAttributeLocations;
    const std::uint64_t bit = tracked ? std::uint64_t{1} << location : 0;
    if (caching && (enabledArrays & bit) != 0)
        ++filtered;
    else
        gl->EnableVertexAttribArray(location);
    enabledArrays |= bit;

    const ArrayPointer wanted{arrayBuffer.Value(), components, stride, byteOffset};
    // The pointer includes the buffer, so it is compared only when the bound buffer is known.
    if (tracked && arrayBuffer.Known() && Unchanged(arrayPointers[location], wanted))
        return;
    // With a buffer bound, the pointer argument is an offset into it; byteOffset 12 becomes
    // address 12.
    gl->VertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(static_cast<std::intptr_t>(byteOffset)));
    // An unknown buffer leaves the entry forgotten, so the next call sends the pointer again.
    if (tracked) {
        if (arrayBuffer.Known())
            arrayPointers[location].Set(wanted);
        else
            arrayPointers[location].Forget();
    }
}

// For example, enabled 0b1011 and used 0b0001 give stale 0b1010, which disables locations 1 and 3
// and leaves enabledArrays at 0b0001. The loop ends at the highest stale bit. These calls are
// never filtered.
void DrawingOpenGL::DisableUnusedVertexAttributes(std::uint64_t usedLocations) {
    std::uint64_t stale = enabledArrays & ~usedLocations;
    for (int location = 0; stale != 0; ++location, stale >>= 1)
        if ((stale & 1) != 0)
            gl->DisableVertexAttribArray(location);
    enabledArrays &= usedLocations;
}

// Draws `count` vertices from vertex 0 of the enabled arrays.
void DrawingOpenGL::DrawInstanced(int count, PrimitiveType primitive, int instanceCount) {
    gl->DrawArraysInstanced(PrimitiveMode(primitive), 0, count, instanceCount);
}

// With the active unit unknown or beyond 47, there is no entry to check, so the texture is bound
// every time.
void DrawingOpenGL::BindTexture2D(unsigned int texture) {
    const int unit = activeUnit.Known() ? activeUnit.Value() : -1;
    if (unit < 0 || unit >= CachedTextureUnits) {
        gl->BindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    CachedValue<unsigned int>& entry = boundTextures[unit];
    if (Unchanged(entry, texture))
        return;
    gl->BindTexture(GL_TEXTURE_2D, texture);
    entry.Set(texture);
}

// The texture is left bound on the active unit, with trilinear filtering, repeat wrapping and
// undefined pixels.
unsigned int DrawingOpenGL::CreateTexture(int width, int height, TextureFormat format) {
    const GLTextureForm* form = FindTextureForm(format);
    if (form == nullptr)
        return 0;
    GLuint texture = 0;
    gl->GenTextures(1, &texture);
    BindTexture2D(texture);
    // The filter and wrap enums are passed as floats through TexParameterf.
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR_MIPMAP_LINEAR));
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_REPEAT));
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_REPEAT));
    gl->TexImage2D(GL_TEXTURE_2D, 0, form->internalFormat, width, height, 0, form->pixelFormat, form->channelType,
                   nullptr);
    gl->GenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// Entries are forgotten on every unit, not set to 0, so a later texture with the same name is
// bound again.
void DrawingOpenGL::DeleteTexture(unsigned int texture) {
    gl->DeleteTextures(1, &texture);
    for (CachedValue<unsigned int>& entry : boundTextures)
        if (entry.Known() && entry.Value() == texture)
            entry.Forget();
}

// Replaces all of level 0, including its size, then rebuilds the mipmaps. `pixels` holds
// width*height pixels in BGRA order, for example 4 bytes each for format 1 and 16 for format 4.
// Rows are therefore always a multiple of 4 bytes.
void DrawingOpenGL::UploadTexture(unsigned int texture, int width, int height, TextureFormat format,
                                  const void* pixels) {
    const GLTextureForm* form = FindTextureForm(format);
    if (form == nullptr)
        return;
    BindTexture2D(texture);
    gl->TexImage2D(GL_TEXTURE_2D, 0, form->internalFormat, width, height, 0, form->pixelFormat, form->channelType,
                   pixels);
    gl->GenerateMipmap(GL_TEXTURE_2D);
}

// The unit is made active first so that BindTexture2D uses that unit's cache entry. The sampler at
// `location` of the program in use is then pointed at the unit.
void DrawingOpenGL::BindTexture(int location, unsigned int texture, int unit) {
    if (!Unchanged(activeUnit, unit)) {
        // For example, unit 3 gives GL_TEXTURE3.
        gl->ActiveTexture(GL_TEXTURE0 + unit);
        activeUnit.Set(unit);
    }
    BindTexture2D(texture);
    SetSamplerUnit(location, unit);
}

// Filtered like SetUniform, with the unit stored as an int under ValueTypes::Texture.
void DrawingOpenGL::SetSamplerUnit(int location, int unit) {
    const bool changed = programUniforms == nullptr || programUniforms->Store(location, ValueTypes::Texture, &unit);
    if (!changed && caching) {
        ++filtered;
        return;
    }
    gl->Uniform1i(location, unit);
}

// Neither value is cached; both calls are made every time.
void DrawingOpenGL::SetViewport(int x, int y, int width, int height, float nearDepth, float farDepth) {
    gl->Viewport(x, y, width, height);
    gl->DepthRange(nearDepth, farDepth);
}

// When off, the rectangle is left untouched, so turning it back on with the same box skips
// glScissor.
void DrawingOpenGL::SetScissor(bool on, int x, int y, int width, int height) {
    if (on) {
        const Rectangle box{x, y, width, height};
        if (!Unchanged(scissorBox, box)) {
            gl->Scissor(x, y, width, height);
            scissorBox.Set(box);
        }
    }
    SetEnabled(GL_SCISSOR_TEST, scissorTest, on);
}

void DrawingOpenGL::SetEnabled(GLenum capability, CachedValue<bool>& cache, bool on) {
    if (Unchanged(cache, on))
        return;
    if (on)
        gl->Enable(capability);
    else
        gl->Disable(capability);
    cache.Set(on);
}

// Culling is enabled before the face is chosen, and both are filtered separately.
void DrawingOpenGL::SetCullFront() {
    SetEnabled(GL_CULL_FACE, culling, true);
    if (Unchanged(cullFace, GLenum{GL_FRONT}))
        return;
    gl->CullFace(GL_FRONT);
    cullFace.Set(GL_FRONT);
}

void DrawingOpenGL::SetBlendFunction(GLenum source, GLenum destination) {
    if (Unchanged(blendFunction, std::pair(source, destination)))
        return;
    gl->BlendFunc(source, destination);
    blendFunction.Set({source, destination});
}

// CullFrontToo culls like CullFront. A cull mode other than the three named, or any other blend
// mode, leaves that state as it was.
void DrawingOpenGL::SetRenderState(const RenderState& state) {
    SetEnabled(GL_DEPTH_TEST, depthTest, state.depthTest);
    if (state.cullMode == CullFront || state.cullMode == CullFrontToo)
        SetCullFront();
    else if (state.cullMode == CullNone)
        SetEnabled(GL_CULL_FACE, culling, false);
    SetBlendMode(state.blendMode);
}

void DrawingOpenGL::SetBlendMode(BlendMode mode) {
    if (mode == BlendOff) {
        SetEnabled(GL_BLEND, blending, false);
    } else if (mode == BlendAdditive) {
        SetEnabled(GL_BLEND, blending, true);
        SetBlendFunction(GL_ONE, GL_ONE);
    } else if (mode == BlendAlpha) {
        SetEnabled(GL_BLEND, blending, true);
        SetBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void DrawingOpenGL::SetClearColor(std::uint32_t rgb) {
    if (Unchanged(clearColor, rgb))
        return;
    // For example, 0xFF8000 gives 1.0, 128/255 (about 0.502) and 0, with alpha 1.
    gl->ClearColor(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f);
    clearColor.Set(rgb);
}

// The clear colour is set even when colour is not cleared. With both flags false, glClear still
// runs with an empty mask.
void DrawingOpenGL::Clear(bool color, bool depth, std::uint32_t rgb) {
    SetClearColor(rgb);
    GLbitfield mask = 0;
    if (color)
        mask |= GL_COLOR_BUFFER_BIT;
    if (depth)
        mask |= GL_DEPTH_BUFFER_BIT;
    gl->Clear(mask);
}

void DrawingOpenGL::ReadPixelsRGB(int width, int height, std::vector<unsigned char>& rgb) {
    // For example, width 5 gives 15-byte rows, which the default pack alignment of 4 would pad to
    // 16.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    rgb.resize(row * static_cast<std::size_t>(height));
    // Tightly packed rows; nothing else packs pixels, so nothing is restored.
    gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // OpenGL's first row is the bottom one; pictures start at the top.
    for (int y = 0; y < height / 2; ++y) {
        // Swaps row y with row height-1-y. With height 5, rows 0 and 4 and rows 1 and 3 are
        // swapped, and row 2 stays.
        unsigned char* top = rgb.data() + row * static_cast<std::size_t>(y);
        std::swap_ranges(top, top + row, rgb.data() + row * static_cast<std::size_t>(height - 1 - y));
    }
}

// glFinish blocks until every issued command has completed.
void DrawingOpenGL::Finish() { gl->Finish(); }
