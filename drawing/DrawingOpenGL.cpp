#include "DrawingOpenGL.h"

#include "base/Logger.h"
#include "drawing/GLDebug.h"

#include <cstdint>

namespace {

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

const GLTextureForm* FindTextureForm(TextureFormat format) {
    if (format < 1 || format > static_cast<int>(std::size(TextureForms)))
        return nullptr;
    return &TextureForms[format - 1];
}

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

constexpr int TrackedAttributeLocations = 64;

}  // namespace

DrawingOpenGL::DrawingOpenGL(const GLFunctions* calls) {
    GLenum status = glewInit();
    if (status != GLEW_OK) {
        Logger::Log(LogError, L"[DrawingOpenGL::DrawingOpenGL():41]: ", "Cannot initialize OpenGL.");
    } else {
        struct VersionRow {
            const wchar_t* name;
            bool present;
        };
        const VersionRow versions[] = {
            {L"1.1", GLEW_VERSION_1_1 != 0}, {L"1.2", GLEW_VERSION_1_2 != 0}, {L"1.2.1", GLEW_VERSION_1_2_1 != 0},
            {L"1.3", GLEW_VERSION_1_3 != 0}, {L"1.4", GLEW_VERSION_1_4 != 0}, {L"1.5", GLEW_VERSION_1_5 != 0},
            {L"2.0", GLEW_VERSION_2_0 != 0}, {L"2.1", GLEW_VERSION_2_1 != 0}, {L"3.0", GLEW_VERSION_3_0 != 0},
            {L"3.1", GLEW_VERSION_3_1 != 0}, {L"3.2", GLEW_VERSION_3_2 != 0}, {L"3.3", GLEW_VERSION_3_3 != 0},
            {L"4.0", GLEW_VERSION_4_0 != 0}, {L"4.1", GLEW_VERSION_4_1 != 0}, {L"4.2", GLEW_VERSION_4_2 != 0},
            {L"4.3", GLEW_VERSION_4_3 != 0},
        };
        const wchar_t* found = nullptr;
        for (const VersionRow& row : versions)
            if (row.present)
                found = row.name;
        if (found != nullptr)
            Logger::LogWide(LogInfo, L"[DrawingOpenGL::DrawingOpenGL():50]: ", L"OpenGL version %ls found.", found);
        else
            Logger::Log(LogError, L"[DrawingOpenGL::DrawingOpenGL():49]: ", "OpenGL not found at all.");
        if (!GLEW_VERSION_2_0)
            Logger::Log(LogError, L"[DrawingOpenGL::DrawingOpenGL():53]: ", "Sorry, OpenGL 2.0 needed at least.");
    }

    loaded = LoadGLFunctions();
    gl = calls != nullptr ? calls : &loaded;
    if (GLDebug::Requested())
        gl = GLDebug::Checked(*gl);
    IssueStartState();
}

void DrawingOpenGL::IssueStartState() {
    gl->Disable(GL_CULL_FACE);
    cullMode = CullNone;
    gl->Disable(GL_BLEND);
    blendMode = BlendOff;
    blending = false;
    gl->Disable(GL_DEPTH_TEST);
    depthTest = false;
    gl->ClearColor(0, 0, 0, 1);
    clearColor = 0;
    gl->DepthMask(GL_TRUE);
    activeUnit = 0;
    boundArrayBuffer = 0;
    boundElementBuffer = 0;
    for (int& entry : boundTextures)
        entry = -1;
}

void DrawingOpenGL::ResetState() {
    gl->Disable(GL_CULL_FACE);
    cullMode = CullNone;
    gl->Disable(GL_BLEND);
    blendMode = BlendOff;
    blending = false;
    gl->Disable(GL_DEPTH_TEST);
    depthTest = false;
    clearColor = 1;
    SetClearColor(0);
    gl->DepthMask(GL_TRUE);
    activeUnit = 0;
    boundArrayBuffer = 0;
    boundElementBuffer = 0;
    for (int& entry : boundTextures)
        entry = -1;
}

void DrawingOpenGL::BindShader(unsigned int program) { gl->UseProgram(program); }

void DrawingOpenGL::SetUniform(int location, int valueType, const float* value) {
    switch (valueType) {
    case 0:
        gl->Uniform1f(location, value[0]);
        break;
    case 1:
        gl->Uniform2fv(location, 1, value);
        break;
    case 2:
        gl->Uniform3fv(location, 1, value);
        break;
    case 3:
        gl->Uniform4fv(location, 1, value);
        break;
    case 5:
        gl->UniformMatrix4fv(location, 1, GL_FALSE, value);
        break;
    default:
        break;
    }
}

void DrawingOpenGL::DeleteShader(unsigned int program) { gl->DeleteProgram(program); }

void DrawingOpenGL::BindArrayBuffer(unsigned int buffer) {
    if (buffer == boundArrayBuffer)
        return;
    gl->BindBuffer(GL_ARRAY_BUFFER, buffer);
    boundArrayBuffer = buffer;
}

void DrawingOpenGL::BindElementBuffer(unsigned int buffer) {
    if (buffer == boundElementBuffer)
        return;
    gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    boundElementBuffer = buffer;
}

unsigned int DrawingOpenGL::CreateVertexBuffer(int byteSize) {
    GLuint buffer = 0;
    gl->GenBuffers(1, &buffer);
    BindArrayBuffer(buffer);
    gl->BufferData(GL_ARRAY_BUFFER, byteSize, nullptr, GL_STATIC_DRAW);
    return buffer;
}

void DrawingOpenGL::DeleteVertexBuffer(unsigned int buffer) { gl->DeleteBuffers(1, &buffer); }

void* DrawingOpenGL::MapVertexBuffer(unsigned int buffer) {
    BindArrayBuffer(buffer);
    return gl->MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
}

void DrawingOpenGL::UnmapVertexBuffer(unsigned int) { gl->UnmapBuffer(GL_ARRAY_BUFFER); }

void DrawingOpenGL::BindVertexBuffer(unsigned int buffer) { BindArrayBuffer(buffer); }

unsigned int DrawingOpenGL::CreateIndexBuffer(int byteSize) {
    GLuint buffer = 0;
    gl->GenBuffers(1, &buffer);
    BindElementBuffer(buffer);
    gl->BufferData(GL_ELEMENT_ARRAY_BUFFER, byteSize, nullptr, GL_STATIC_DRAW);
    return buffer;
}

void DrawingOpenGL::DeleteIndexBuffer(unsigned int buffer) { gl->DeleteBuffers(1, &buffer); }

void* DrawingOpenGL::MapIndexBuffer(unsigned int buffer) {
    BindElementBuffer(buffer);
    return gl->MapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_WRITE_ONLY);
}

void DrawingOpenGL::UnmapIndexBuffer(unsigned int) { gl->UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER); }

void DrawingOpenGL::BindIndexBuffer(unsigned int buffer) { BindElementBuffer(buffer); }

void DrawingOpenGL::MarkAttributeEnabled(int location) {
    if (location >= 0 && location < TrackedAttributeLocations)
        enabledAttributes |= std::uint64_t{1} << location;
}

void DrawingOpenGL::DisableUnusedVertexAttributes(std::uint64_t usedLocations) {
    std::uint64_t stale = enabledAttributes & ~usedLocations;
    for (int location = 0; stale != 0; ++location, stale >>= 1)
        if ((stale & 1) != 0)
            gl->DisableVertexAttribArray(location);
    enabledAttributes &= usedLocations;
}

void DrawingOpenGL::ApplyMapper(const AttributeMapper* mapper) {
    auto* glMapper = dynamic_cast<const AttributeMapperOpenGL*>(mapper);
    std::uint64_t used = 0;
    if (glMapper != nullptr) {
        glMapper->Apply();
        for (const AttributeBinding& b : glMapper->Bindings()) {
            MarkAttributeEnabled(b.location);
            if (b.location >= 0 && b.location < TrackedAttributeLocations)
                used |= std::uint64_t{1} << b.location;
        }
    }
    DisableUnusedVertexAttributes(used);
}

void DrawingOpenGL::DrawIndexed(unsigned int indexBuffer, int indexCount, unsigned int vertexBuffer,
                                const AttributeMapper* mapper, PrimitiveType primitive) {
    BindArrayBuffer(vertexBuffer);
    ApplyMapper(mapper);
    BindElementBuffer(indexBuffer);
    gl->DrawElements(PrimitiveMode(primitive), indexCount, GL_UNSIGNED_INT, nullptr);
}

void DrawingOpenGL::Draw(unsigned int vertexBuffer, int vertexCount, const AttributeMapper* mapper,
                         PrimitiveType primitive) {
    BindArrayBuffer(vertexBuffer);
    ApplyMapper(mapper);
    gl->DrawArrays(PrimitiveMode(primitive), 0, vertexCount);
}

void DrawingOpenGL::DrawInstanced(unsigned int indexBuffer, int count, PrimitiveType primitive, int instanceCount) {
    if (indexBuffer != 0) {
        BindElementBuffer(indexBuffer);
        gl->DrawElementsInstanced(PrimitiveMode(primitive), count, GL_UNSIGNED_INT, nullptr, instanceCount);
    } else {
        gl->DrawArraysInstanced(PrimitiveMode(primitive), 0, count, instanceCount);
    }
}

void DrawingOpenGL::BindTexture2D(unsigned int texture) {
    if (activeUnit < 0 || activeUnit >= CachedTextureUnits) {
        gl->BindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    int& entry = boundTextures[activeUnit];
    if (entry == static_cast<int>(texture))
        return;
    gl->BindTexture(GL_TEXTURE_2D, texture);
    entry = static_cast<int>(texture);
}

unsigned int DrawingOpenGL::CreateTexture(int width, int height, TextureFormat format) {
    const GLTextureForm* form = FindTextureForm(format);
    if (form == nullptr)
        return 0;
    GLuint texture = 0;
    gl->GenTextures(1, &texture);
    BindTexture2D(texture);
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR_MIPMAP_LINEAR));
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_REPEAT));
    gl->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_REPEAT));
    gl->TexImage2D(GL_TEXTURE_2D, 0, form->internalFormat, width, height, 0, form->pixelFormat, form->channelType,
                   nullptr);
    gl->GenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

void DrawingOpenGL::DeleteTexture(unsigned int texture) { gl->DeleteTextures(1, &texture); }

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

void DrawingOpenGL::UpdateTextureRegion(unsigned int texture, int y, int width, int x, int height, TextureFormat format,
                                        const void* pixels) {
    const GLTextureForm* form = FindTextureForm(format);
    if (form == nullptr)
        return;
    BindTexture2D(texture);
    gl->TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, form->pixelFormat, form->channelType, pixels);
    gl->GenerateMipmap(GL_TEXTURE_2D);
}

void DrawingOpenGL::BindTexture(int location, unsigned int texture, int unit) {
    if (unit != activeUnit) {
        gl->ActiveTexture(GL_TEXTURE0 + unit);
        activeUnit = unit;
    }
    BindTexture2D(texture);
    gl->Uniform1i(location, unit);
}

void DrawingOpenGL::SetViewport(int x, int y, int width, int height, float nearDepth, float farDepth) {
    gl->Viewport(x, y, width, height);
    gl->DepthRange(nearDepth, farDepth);
}

void DrawingOpenGL::SetRenderState(const RenderState& state) {
    if (state.depthTest != depthTest) {
        if (state.depthTest)
            gl->Enable(GL_DEPTH_TEST);
        else
            gl->Disable(GL_DEPTH_TEST);
        depthTest = state.depthTest;
    }
    if (state.cullMode != cullMode) {
        if (state.cullMode == CullFront || state.cullMode == CullFrontToo) {
            gl->Enable(GL_CULL_FACE);
            gl->CullFace(GL_FRONT);
        } else if (state.cullMode == CullNone) {
            gl->Disable(GL_CULL_FACE);
        }
        cullMode = state.cullMode;
    }
    SetBlendMode(state.blendMode);
}

void DrawingOpenGL::SetBlendMode(BlendMode mode) {
    if (mode == blendMode)
        return;
    if (mode == BlendOff) {
        if (blending) {
            gl->Disable(GL_BLEND);
            blending = false;
        }
    } else if (mode == BlendAdditive || mode == BlendAlpha) {
        if (!blending) {
            gl->Enable(GL_BLEND);
            blending = true;
        }
        if (mode == BlendAdditive)
            gl->BlendFunc(GL_ONE, GL_ONE);
        else
            gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    blendMode = mode;
}

void DrawingOpenGL::SetClearColor(std::uint32_t rgb) {
    if (rgb == clearColor)
        return;
    gl->ClearColor(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f);
    clearColor = rgb;
}

void DrawingOpenGL::Clear(bool color, bool depth, std::uint32_t rgb) {
    SetClearColor(rgb);
    GLbitfield mask = 0;
    if (color)
        mask |= GL_COLOR_BUFFER_BIT;
    if (depth)
        mask |= GL_DEPTH_BUFFER_BIT;
    gl->Clear(mask);
}
