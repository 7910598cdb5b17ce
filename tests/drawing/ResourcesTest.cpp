// The resource manager and its records, on the real driver and on a device
// that cannot map.
#include "GLTestContext.h"

#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"

#include <cstring>
#include <vector>

namespace {

// Exercises the resource manager's shared vertex formats, its vertex buffers and the texture
// records it creates, against a live OpenGL context whose calls are recorded in GLCallLog. For
// each test the fixture points the global Device at the context's device, so buffers made by the
// manager reach the real driver; one test swaps in DrawingNull to get a device that cannot map.
// Many checks clear GLCallLog just before a call and compare the recorded list afterwards, so an
// empty list proves the call issued no OpenGL work. The last test wires a buffer, a format and a
// shader together and reads a drawn pixel back.
class ResourceTest : public GLTest {
protected:
    // The code under test reaches the device through the global Device, so it is set only once the
    // base context exists.
    void SetUp() override {
        GLTest::SetUp();
        Device = device.get();
    }
    // Device is cleared before the base teardown runs, so it does not stay pointed at this test's
    // device.
    void TearDown() override {
        Device = nullptr;
        GLTest::TearDown();
    }
};

// Reads the first size bytes of a buffer back from the driver, and leaves that buffer bound to
// GL_ARRAY_BUFFER.
std::vector<unsigned char> ReadBuffer(unsigned int buffer, int size) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, bytes.data());
    return bytes;
}

}  // namespace

using ResourceManagerFormats = ResourceTest;

// Formats are shared per mask. Mask 7 is position, texture coordinate and normal: 12 + 8 + 12 = 32
// bytes, with the normal at 20. Bit 5 in 1 | 32 names no attribute, so that mask yields the very
// format of mask 1.
TEST_F(ResourceManagerFormats, SharesOneFormatPerMask) {
    ResourceManager manager;
    const VertexFormat* seven = manager.GetVertexFormat(7);
    EXPECT_EQ(manager.GetVertexFormat(7), seven);
    EXPECT_EQ(seven->Stride(), 32);
    EXPECT_EQ(seven->ByAttribute(AttributeNormal)->byteOffset, 20);
    EXPECT_EQ(manager.GetVertexFormat(0)->Stride(), 0);
    EXPECT_EQ(manager.GetVertexFormat(1 | 32), manager.GetVertexFormat(1));
}

using VertexBuffers = ResourceTest;

TEST_F(VertexBuffers, KeepTheGpuBufferWhileTheByteSizeStays) {
    ResourceManager manager;
    VertexBuffer* buffer = manager.CreateVertexBuffer();
    EXPECT_EQ(buffer->GpuBuffer(), 0u);

    buffer->SetFormat(manager.GetVertexFormat(1), 20);  // stride 12: 240 bytes
    unsigned int first = buffer->GpuBuffer();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(buffer->ByteSize(), 240);
    // Ten vertices of stride 24 still make 240 bytes, so the buffer must be kept and no OpenGL
    // call recorded.
    GLCallLog::Clear();
    buffer->SetFormat(manager.GetVertexFormat(5), 10);  // stride 24: 240 bytes
    EXPECT_EQ(buffer->GpuBuffer(), first);
    EXPECT_EQ(buffer->VertexCount(), 10);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{});

    // Eleven vertices of 24 bytes make 264, so the old buffer is deleted and a new one of exactly
    // that size is made.
    buffer->SetFormat(manager.GetVertexFormat(5), 11);
    EXPECT_EQ(buffer->ByteSize(), 264);
    EXPECT_FALSE(glIsBuffer(first));
    unsigned int second = buffer->GpuBuffer();
    EXPECT_TRUE(glIsBuffer(second));
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, second);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 264);

    manager.DeleteVertexBuffer(buffer);
    EXPECT_FALSE(glIsBuffer(second));
}

TEST_F(VertexBuffers, ZeroOrNegativeCountsMakeNoGpuBuffer) {
    ResourceManager manager;
    // Mask 15 has stride 44, so the byte count of 0x7FFFFFFF vertices does not fit an int. Like
    // zero and negative counts, it must leave the buffer without GPU storage, and Upload then does
    // nothing.
    for (int count : {0, -5, 0x7FFFFFFF}) {
        VertexBuffer* buffer = manager.CreateVertexBuffer();
        GLCallLog::Clear();
        buffer->SetFormat(manager.GetVertexFormat(15), count);
        EXPECT_EQ(buffer->GpuBuffer(), 0u) << count;
        EXPECT_EQ(buffer->ByteSize(), 0) << count;
        EXPECT_EQ(buffer->VertexCount(), 0) << count;
        buffer->Upload("abc");
        EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{}) << count;
    }
}

TEST_F(VertexBuffers, UploadCopiesExactlyTheVertices) {
    ResourceManager manager;
    VertexBuffer* buffer = manager.CreateVertexBuffer();
    // Mask 3 has stride 20, so two vertices make 40 bytes; the source holds 48 distinct bytes, so
    // copying too many or from the wrong place would show.
    buffer->SetFormat(manager.GetVertexFormat(3), 2);  // 40 bytes
    std::vector<unsigned char> bytes(48);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);
    buffer->Upload(bytes.data());
    std::vector<unsigned char> stored = ReadBuffer(buffer->GpuBuffer(), 40);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes.begin()));
}

TEST_F(VertexBuffers, UploadCopiesNothingWhenTheBufferCannotBeMapped) {
    ResourceManager manager;
    VertexBuffer* buffer = manager.CreateVertexBuffer();
    buffer->SetFormat(manager.GetVertexFormat(1), 1);
    // Mapped already: OpenGL refuses a second map and hands back null.
    ASSERT_NE(device->MapVertexBuffer(buffer->GpuBuffer()), nullptr);
    // Upload must try the map once and, given null, must neither copy nor unmap.
    GLCallLog::Clear();
    const float vertex[3] = {1, 2, 3};
    buffer->Upload(vertex);
    EXPECT_EQ(GLCallLog::Count("MapBuffer"), 1);
    EXPECT_EQ(GLCallLog::Count("UnmapBuffer"), 0);
    // Clears the error the refused map raised, so it does not leak into later checks.
    glGetError();
    device->UnmapVertexBuffer();

    // The same path runs with DrawingNull as Device, and Device is restored before the fixture's
    // teardown.
    DrawingNull null;
    Device = &null;
    VertexBuffer* unmappable = manager.CreateVertexBuffer();
    unmappable->SetFormat(manager.GetVertexFormat(1), 1);
    unmappable->Upload(vertex);  // would write through null
    manager.DeleteVertexBuffer(unmappable);
    Device = device.get();
}

// Buffers the manager still holds when it is destroyed lose their GPU storage: after the scope the
// name is no longer a buffer.
TEST_F(VertexBuffers, TheManagerReleasesWhatItStillOwns) {
    unsigned int name = 0;
    {
        ResourceManager manager;
        VertexBuffer* buffer = manager.CreateVertexBuffer();
        buffer->SetFormat(manager.GetVertexFormat(7), 3);
        name = buffer->GpuBuffer();
        EXPECT_TRUE(glIsBuffer(name));
        VertexBuffer stranger;
        manager.DeleteVertexBuffer(&stranger);  // not the manager's: left alone
    }
    EXPECT_FALSE(glIsBuffer(name));
}

using Textures = ResourceTest;

TEST_F(Textures, RecordsWhatWasCreated) {
    ResourceManager manager;
    // Without pixels the texture still gets storage, but the record keeps no data and a zero byte
    // size.
    Texture* empty = manager.CreateTexture(4, 2, TextureFormatRGBA32F, nullptr);
    EXPECT_TRUE(glIsTexture(empty->texture));
    EXPECT_EQ(empty->byteSize, 0);
    EXPECT_EQ(empty->pixels, nullptr);
    EXPECT_EQ(GLCallLog::Count("TexImage2D"), 1);  // storage only

    // RGBA16F takes 8 bytes a pixel, so 4 × 2 pixels make 64 bytes; the record keeps the caller's
    // pointer itself.
    std::vector<unsigned char> pixels(4 * 2 * 8);
    Texture* half = manager.CreateTexture(4, 2, TextureFormatRGBA16F, pixels.data());
    EXPECT_EQ(half->byteSize, 64);
    EXPECT_EQ(half->pixels, pixels.data());
    EXPECT_EQ(half->width, 4);
    EXPECT_EQ(half->height, 2);
    EXPECT_EQ(half->format, TextureFormatRGBA16F);
    EXPECT_TRUE(glIsTexture(half->texture));

    // Format 9 is none of the known formats: a record still comes back, with texture 0 and no
    // size.
    Texture* unknown = manager.CreateTexture(4, 2, 9, pixels.data());
    EXPECT_EQ(unknown->texture, 0u);
    EXPECT_EQ(unknown->byteSize, 0);

    // The test frees each texture and record itself, the zero texture of the unknown record
    // included.
    for (Texture* t : {empty, half, unknown}) {
        device->DeleteTexture(t->texture);
        delete t;
    }
}

// Everything together: a buffer filled through the manager, pointed with
// EnableVertexAttribute and drawn instanced, lands on the pixels.
TEST_F(Textures, AnUploadedTriangleIsDrawn) {
    GLuint framebuffer = 0, color = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    device->ResetState();
    device->SetViewport(0, 0, 8, 8, 0, 1);
    device->Clear(true, true, 0x000000);

    std::unique_ptr<ShaderProgram> program = device->CreateShaderFromSource(
        "#version 150\nin vec3 aPosition;\nin vec2 aTexCoord;\nout vec2 v;\n"
        "void main() { v = aTexCoord; gl_Position = vec4(aPosition, 1.0); }\n",
        "#version 150\nin vec2 v;\nout vec4 c;\nvoid main() { c = vec4(v, 1.0, 1.0); }\n");
    ASSERT_NE(program, nullptr);
    ResourceManager manager;
    const VertexFormat* format = manager.GetVertexFormat(3);
    VertexBuffer* buffer = manager.CreateVertexBuffer();
    buffer->SetFormat(format, 3);
    // Each vertex is five floats, a position and then a texture coordinate. The corners (-1,-1),
    // (3,-1) and (-1,3) make one triangle larger than the clip square, so every pixel is covered.
    const float vertices[] = {-1, -1, 0, 1, 0, 3, -1, 0, 1, 0, -1, 3, 0, 1, 0};  // covers the view
    buffer->Upload(vertices);

    device->BindShader(program->program);
    device->BindVertexBuffer(buffer->GpuBuffer());
    std::uint64_t used = 0;
    // Each attribute the program declares is pointed at the format element for the same attribute.
    // Its location's bit collects in used, so arrays the program does not need are switched off
    // before drawing.
    for (const AttributeInfo& a : program->attributes) {
        const VertexElement* e = format->ByAttribute(a.attribute);
        ASSERT_NE(e, nullptr);
        device->EnableVertexAttribute(a.location, AttributeValueType(a.attribute), e->byteOffset, format->Stride());
        used |= std::uint64_t{1} << a.location;
    }
    device->DisableUnusedVertexAttributes(used);
    device->DrawInstanced(3, PrimitiveTriangles, 1);

    unsigned char pixel[4] = {};
    // The fragment shader writes (v, 1, 1) and v is (1, 0), so the centre pixel must be 255, 0,
    // 255.
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);  // aTexCoord is (1, 0) everywhere
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    device->DisableUnusedVertexAttributes(0);
    device->BindShader(0);
    device->DeleteShader(program->program);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
}
