// The device's state caches, judged by the calls that really reach OpenGL
// and by the state OpenGL reports back.
#include "GLTestContext.h"
#include "LogCapture.h"
#include "drawing/DrawingMessages.h"

#include <cstdio>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

// The calls a device issues at start and on ResetState, in this order: culling, blending and depth
// testing off, the clear colour set to opaque black, and depth writes on.
std::vector<std::string> StartStateCalls() {
    return {GLCall("Disable", GL_CULL_FACE), GLCall("Disable", GL_BLEND), GLCall("Disable", GL_DEPTH_TEST),
            GLCall("ClearColor", 0.0f, 0.0f, 0.0f, 1.0f), GLCall("DepthMask", GL_TRUE)};
}

// The version the report should name: the context's, capped at the newest
// one the report knows.
std::string ExpectedVersionName() {
    // Reads the leading major.minor of the version string; for example, "4.6 ..." gives 46, which
    // is over 43, so the name is "4.3", while "3.3" stays "3.3". The major*10+minor packing
    // assumes a single-digit minor.
    int major = 0, minor = 0;
    std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major, &minor);
    if (major * 10 + minor > 43)
        return "4.3";
    return std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace

using DeviceConstruction = GLTest;

TEST_F(DeviceConstruction, ReportsTheVersionAndIssuesTheStartState) {
    // This state is set directly, around any device, to show that the constructor overwrites it
    // instead of trusting OpenGL's defaults.
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glClearColor(1, 1, 1, 1);
    LogCapture log;
    GLCallLog::Clear();
    // The device is built on the logging table so that its start-state calls are recorded. The
    // version report must be the only line, at info level.
    DrawingOpenGL fresh(&PlatformWindow::GLEntryPoint, &GLCallLog::Table());

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogInfo);
    const std::string versionName = ExpectedVersionName();
    // Widening byte by byte is enough here, because the name holds only digits and a dot.
    const std::wstring version(versionName.begin(), versionName.end());
    EXPECT_EQ(log.Texts()[0], MessageLine(DrawingMessages::OpenGLVersionFound, version.c_str()));
    EXPECT_EQ(GLCallLog::Calls(), StartStateCalls());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
}

TEST_F(DeviceConstruction, WithoutAContextReportsTheFailureAndStillIssuesTheStartState) {
    LogCapture log;
    GLCallLog::Clear();
    {
        // No context is current inside this block only, and both devices are made under that
        // condition.
        NoCurrentContext none;
        DrawingOpenGL lost(&PlatformWindow::GLEntryPoint, &GLCallLog::Table());
        // The start-state calls are still issued through the table even though initialisation
        // failed.
        EXPECT_EQ(GLCallLog::Calls(), StartStateCalls());
        // Nothing may crash later on either: objects come back as 0.
        DrawingOpenGL own(&PlatformWindow::GLEntryPoint);
        own.ResetState();
        own.Clear(true, true, 0x102030);
        EXPECT_EQ(own.MapVertexBuffer(own.CreateVertexBuffer(64)), nullptr);
    }
    // Only the first line is pinned: it must be the error. The second device may log more lines
    // after it.
    ASSERT_GE(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogError);
    EXPECT_EQ(log.Texts()[0], MessageLine(DrawingMessages::CannotInitializeOpenGL));
}

// A device whose maker had no loader reaches no driver at all: every entry
// point is a stand-in that makes nothing.
TEST_F(DeviceConstruction, WithoutALoaderReportsTheFailureAndReachesNoDriver) {
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    LogCapture log;
    {
        // A null loader leaves Started() false, and every creation returns 0.
        DrawingOpenGL none(nullptr);
        EXPECT_FALSE(none.Started());
        EXPECT_EQ(none.CreateVertexBuffer(64), 0u);
        EXPECT_EQ(none.CreateTexture(4, 4, TextureFormatRGBA8), 0u);
        none.Clear(true, true, 0x102030);
    }
    // The entry points are loaded again before state is read. The clear colour set before the
    // block must be intact, which proves the loaderless device issued no ClearColor to the driver.
    LoadGLEntryPoints(&PlatformWindow::GLEntryPoint);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.25f);
    EXPECT_EQ(clear[2], 0.75f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Texts()[0], MessageLine(DrawingMessages::CannotInitializeOpenGL));
}

using DeviceClear = GLTest;

TEST_F(DeviceClear, ChangesTheClearColourOnlyWhenItDiffers) {
    struct Case {
        bool color, depth;
        std::uint32_t rgb;
        Calls calls;
    };
    // The rows run in order on one device, so each depends on the colour cached by the rows before
    // it. The first row sends 0x336699 (0x33/255, 0x66/255, 0x99/255) even though only depth is
    // cleared. The next two rows find that colour cached. Black then changes it again. Clearing
    // neither buffer still reaches OpenGL as Clear(0).
    const Case cases[] = {
        {false,
         true,
         0x336699,
         {GLCall("ClearColor", 0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f),
          GLCall("Clear", GL_DEPTH_BUFFER_BIT)}},
        {false, false, 0x336699, {GLCall("Clear", 0)}},
        {true, true, 0x336699, {GLCall("Clear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)}},
        {true, false, 0, {GLCall("ClearColor", 0.0f, 0.0f, 0.0f, 1.0f), GLCall("Clear", GL_COLOR_BUFFER_BIT)}},
    };
    for (const Case& c : cases) {
        GLCallLog::Clear();
        device->Clear(c.color, c.depth, c.rgb);
        EXPECT_EQ(GLCallLog::Calls(), c.calls) << c.color << c.depth << std::hex << c.rgb;
    }
}

TEST_F(DeviceClear, ResetStateReissuesTheClearColourAndForgetsBindings) {
    // These binds only fill cache entries that ResetState must drop.
    device->BindVertexBuffer(7);
    device->BindTexture(0, 0, 0);
    GLCallLog::Clear();
    device->ResetState();
    EXPECT_EQ(GLCallLog::Calls(), StartStateCalls());

    GLCallLog::Clear();
    // After a reset, buffer 0 counts as bound, so binding it sends nothing. Unit 0 counts as
    // active but its texture is unknown, so BindTexture is sent without an ActiveTexture call.
    device->BindVertexBuffer(0);
    EXPECT_EQ(GLCallLog::Calls(), Calls{});
    device->BindTexture(3, 0, 0);
    EXPECT_EQ(GLCallLog::Calls(), (Calls{GLCall("BindTexture", GL_TEXTURE_2D, 0), GLCall("Uniform1i", 3, 0)}));
}

using DeviceBuffers = GLTest;

TEST_F(DeviceBuffers, BindsEachBufferOnceAndUnmapsTheMappedOne) {
    unsigned int a = device->CreateVertexBuffer(64);
    unsigned int b = device->CreateVertexBuffer(64);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    GLCallLog::Clear();
    // b is still bound from its creation, so only the switch to a is sent, and the repeat of a is
    // filtered out.
    device->BindVertexBuffer(b);
    device->BindVertexBuffer(a);
    device->BindVertexBuffer(a);
    EXPECT_EQ(GLCallLog::Calls(), Calls{GLCall("BindBuffer", GL_ARRAY_BUFFER, a)});

    void* mapped = device->MapVertexBuffer(a);
    ASSERT_NE(mapped, nullptr);
    // Unmapping names no buffer: it unmaps whichever buffer was mapped and leaves that buffer
    // bound.
    device->UnmapVertexBuffer();
    GLint isMapped = 1;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_MAPPED, &isMapped);
    EXPECT_EQ(isMapped, GL_FALSE);
    EXPECT_EQ(GLInteger(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(a));

    // Deleting a buffer that is not bound leaves the binding cached.
    device->DeleteVertexBuffer(b);
    GLCallLog::Clear();
    device->BindVertexBuffer(a);
    EXPECT_EQ(GLCallLog::Calls(), Calls{});
    device->DeleteVertexBuffer(a);
}

TEST_F(DeviceBuffers, DrawInstancedBindsNothing) {
    GLCallLog::Clear();
    // Each draw starts at vertex 0 and is preceded by no binding or state call. A primitive value
    // the device does not map, such as 7, is drawn as points.
    device->DrawInstanced(3, PrimitiveLines, 2);
    device->DrawInstanced(6, 7, 4);
    EXPECT_EQ(GLCallLog::Calls(), (Calls{GLCall("DrawArraysInstanced", GL_LINES, 0, 3, 2),
                                         GLCall("DrawArraysInstanced", GL_POINTS, 0, 6, 4)}));
}

using DeviceTextureBinding = GLTest;

TEST_F(DeviceTextureBinding, FiltersRepeatedBindsAndSetsTheSamplerOfAForeignProgramAlways) {
    unsigned int texture = device->CreateTexture(4, 4, TextureFormatRGBA8);
    GLCallLog::Clear();
    device->BindTexture(5, texture, 2);
    device->BindTexture(5, texture, 2);
    // No program the device linked is in use, so it cannot know the sampler's value.
    EXPECT_EQ(GLCallLog::Calls(),
              (Calls{GLCall("ActiveTexture", GL_TEXTURE0 + 2), GLCall("BindTexture", GL_TEXTURE_2D, texture),
                     GLCall("Uniform1i", 5, 2), GLCall("Uniform1i", 5, 2)}));
    EXPECT_EQ(GLInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0 + 2);
    EXPECT_EQ(GLInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    device->DeleteTexture(texture);
}

TEST_F(DeviceTextureBinding, UnitsBeyondTheCacheAlwaysReachOpenGL) {
    // Units below CachedTextureUnits bind once, and the repeat is filtered out. Units at or past
    // that limit, and -1, send the bind both times. The sampler uniform is sent both times in
    // every case. ActiveTexture is sent only once, because the active unit itself is remembered.
    const int units[] = {47, 48, 1000, -1};
    for (int unit : units) {
        // Each unit starts from a reset so that its counts do not depend on the previous
        // iteration.
        device->ResetState();
        GLCallLog::Clear();
        device->BindTexture(0, 9, unit);
        device->BindTexture(0, 9, unit);
        int expectedBinds = unit >= 0 && unit < DrawingOpenGL::CachedTextureUnits ? 1 : 2;
        EXPECT_EQ(GLCallLog::Count("ActiveTexture"), 1) << unit;
        EXPECT_EQ(GLCallLog::Count("BindTexture"), expectedBinds) << unit;
        EXPECT_EQ(GLCallLog::Count("Uniform1i"), 2) << unit;

        // The active unit is remembered, so returning to unit 0 selects it.
        GLCallLog::Clear();
        device->BindTexture(0, 9, 0);
        EXPECT_EQ(GLCallLog::Count("ActiveTexture"), 1) << unit;
    }
    // A texture created while such a unit is active is bound there without
    // touching any cache entry.
    device->BindTexture(0, 0, 60);
    GLCallLog::Clear();
    // The new texture is bound once, on the active unit, for creation.
    unsigned int texture = device->CreateTexture(2, 2, TextureFormatRGBA8);
    EXPECT_EQ(GLCallLog::Count("BindTexture"), 1);
    device->DeleteTexture(texture);
    glGetError();  // units past the driver's limit are its errors, not ours
}

using DeviceRenderState = GLTest;

// The caches hold OpenGL's state, not the modes asked for: modes 0 and 1
// are the same culling, and a mode that changes nothing is not remembered.
TEST_F(DeviceRenderState, IssuesOnlyTheChanges) {
    struct Step {
        RenderState state;
        Calls calls;
    };
    // Traced from the expected calls, cull modes 0 and 1 both enable front culling, 3 changes
    // nothing, and 2 disables culling. Blend 2 is alpha blending, 1 is ONE,ONE, 0 turns blending
    // off, and 9 changes nothing. The cull face and blend function stay cached while their enable
    // is off. That is why the step with cull 1 and blend 1 re-enables both without resending
    // CullFace or BlendFunc, and why the last step sends only the alpha BlendFunc.
    const Step steps[] = {
        {{true, 0, 0}, {GLCall("Enable", GL_DEPTH_TEST), GLCall("Enable", GL_CULL_FACE), GLCall("CullFace", GL_FRONT)}},
        {{true, 1, 0}, {}},
        {{true, 3, 0}, {}},
        {{true, 2, 2},
         {GLCall("Disable", GL_CULL_FACE), GLCall("Enable", GL_BLEND),
          GLCall("BlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}},
        {{true, 2, 2}, {}},
        {{true, 2, 1}, {GLCall("BlendFunc", GL_ONE, GL_ONE)}},
        {{false, 2, 9}, {GLCall("Disable", GL_DEPTH_TEST)}},
        {{false, 2, 1}, {}},
        {{false, 2, 0}, {GLCall("Disable", GL_BLEND)}},
        {{false, 2, 9}, {}},
        {{false, 2, 0}, {}},
        {{false, 1, 1}, {GLCall("Enable", GL_CULL_FACE), GLCall("Enable", GL_BLEND)}},
        {{false, 3, 2}, {GLCall("BlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}},
    };
    int i = 0;
    for (const Step& step : steps) {
        GLCallLog::Clear();
        device->SetRenderState(step.state);
        EXPECT_EQ(GLCallLog::Calls(), step.calls) << "step " << i++;
    }
}

TEST_F(DeviceRenderState, LeavesOpenGLInTheWantedState) {
    // These values are read back from OpenGL itself, not from the call log, so a call that was
    // wrongly filtered out would show here.
    device->SetRenderState({true, 0, 2});
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GLInteger(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GLInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(GLInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    device->SetRenderState({false, 2, 1});
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GLInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(GLInteger(GL_BLEND_DST_RGB), GL_ONE);
}

using DeviceScissor = GLTest;

// The rectangle is sent only while on and when it changed; the enable only
// when it changed.
TEST_F(DeviceScissor, IssuesOnlyTheChangesAndLeavesOpenGLInTheWantedState) {
    struct Step {
        bool on;
        std::vector<GLint> box;
        Calls calls;
    };
    // The first step sends the box before the enable. A repeated step sends nothing, and turning
    // off sends only Disable. The 9s given while off are never stored, so turning on again with
    // the old 2,3,4,5 box sends only Enable.
    const Step steps[] = {
        {true, {0, 0, 1, 1}, {GLCall("Scissor", 0, 0, 1, 1), GLCall("Enable", GL_SCISSOR_TEST)}},
        {true, {0, 0, 1, 1}, {}},
        {true, {2, 3, 4, 5}, {GLCall("Scissor", 2, 3, 4, 5)}},
        {false, {2, 3, 4, 5}, {GLCall("Disable", GL_SCISSOR_TEST)}},
        {false, {9, 9, 9, 9}, {}},
        {true, {2, 3, 4, 5}, {GLCall("Enable", GL_SCISSOR_TEST)}},
        {false, {0, 0, 0, 0}, {GLCall("Disable", GL_SCISSOR_TEST)}},
    };
    int i = 0;
    for (const Step& step : steps) {
        GLCallLog::Clear();
        device->SetScissor(step.on, step.box[0], step.box[1], step.box[2], step.box[3]);
        EXPECT_EQ(GLCallLog::Calls(), step.calls) << "step " << i;
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, step.on) << "step " << i;
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        // The box is checked only while the scissor is on, because steps that turn it off leave
        // OpenGL with the last box sent.
        if (step.on) {
            EXPECT_EQ(std::vector<GLint>(box, box + 4), step.box) << "step " << i;
        }
        ++i;
    }
}

using DeviceViewport = GLTest;

TEST_F(DeviceViewport, SetsViewportAndDepthRange) {
    device->SetViewport(1, 2, 30, 40, 0.25f, 0.75f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 30, 40}));
    GLfloat range[2];
    glGetFloatv(GL_DEPTH_RANGE, range);
    // FLOAT_EQ allows for the driver storing the depth range at its own precision.
    EXPECT_FLOAT_EQ(range[0], 0.25f);
    EXPECT_FLOAT_EQ(range[1], 0.75f);
}

using DeviceReadPixels = GLTest;

TEST_F(DeviceReadPixels, GivesTheDrawnFramebufferTopRowFirst) {
    // A 3x2 target (an odd row of 9 bytes shows any row padding): the top
    // row one colour, the bottom row another.
    GLuint colour = 0;
    GLuint framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 3, 2);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // The whole target is cleared first. The scissor then limits the second clear to row y = 0,
    // which is OpenGL's bottom row.
    device->Clear(true, false, 0x336699);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 3, 1);
    device->Clear(true, false, 0xff8000);
    glDisable(GL_SCISSOR_TEST);

    std::vector<unsigned char> rgb(5, 7);  // resized, whatever it held
    device->ReadPixelsRGB(3, 2, rgb);
    // With the top row first, the first 9 bytes hold the first clear's colour and the scissored
    // bottom row comes last: 3 pixels x 3 bytes x 2 rows = 18.
    const std::vector<unsigned char> top{0x33, 0x66, 0x99, 0x33, 0x66, 0x99, 0x33, 0x66, 0x99};
    const std::vector<unsigned char> bottom{0xff, 0x80, 0x00, 0xff, 0x80, 0x00, 0xff, 0x80, 0x00};
    ASSERT_EQ(rgb.size(), 18u);
    EXPECT_EQ(std::vector<unsigned char>(rgb.begin(), rgb.begin() + 9), top);
    EXPECT_EQ(std::vector<unsigned char>(rgb.begin() + 9, rgb.end()), bottom);

    // The default framebuffer is restored and both objects are freed, so later tests draw to the
    // window's target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
}
