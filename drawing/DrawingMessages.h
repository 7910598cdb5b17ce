/*
 * Declares every drawing/ log message once, as an X-macro list. The same list is expanded twice:
 * by VYN_MESSAGE_CONSTANT into one named constant per entry, and by VYN_MESSAGE_ROW into the All
 * table. Because both come from one list, the constants and the table cannot drift apart. Adding a
 * message takes one M line, and its id must be new because it becomes an identifier. The
 * printf-style arguments passed at the log call must match the entry's text, and an entry marked
 * WideFormat takes a wide string for %ls. Entries may share a function name and number, as
 * TargetTooLarge and SamplesOutOfRange do; the id alone tells them apart.
 */
#pragma once
// Every message that drawing/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_DRAWING_MESSAGES(M) \
    M(CannotInitializeOpenGL, LogError, "DrawingOpenGL::DrawingOpenGL()", 41, "Cannot initialize OpenGL.") \
    M(OpenGLVersionFound, LogInfo, "DrawingOpenGL::DrawingOpenGL()", 50, "OpenGL version %ls found.", WideFormat) \
    M(OpenGLNotFound, LogError, "DrawingOpenGL::DrawingOpenGL()", 49, "OpenGL not found at all.") \
    M(OpenGL2Needed, LogError, "DrawingOpenGL::DrawingOpenGL()", 53, "Sorry, OpenGL 2.0 needed at least.") \
    M(UnhandledVertexAttributeType, LogError, "DrawingOpenGL::EnableVertexAttribute()", 637, "Unhandled vertex attribute type") \
    M(ShaderCompileLog, LogError, "CompileAndAttachShader()", 105, "%s") \
    M(VertexShaderFailed, LogWarning, "DrawingOpenGL::CreateShaderFromSource()", 123, "Vertex shader compilation failed.") \
    M(VertexShaderSource, LogInfo, "DrawingOpenGL::CreateShaderFromSource()", 124, "\n%s") \
    M(FragmentShaderFailed, LogWarning, "DrawingOpenGL::CreateShaderFromSource()", 129, "Fragment shader compilation failed.") \
    M(FragmentShaderSource, LogInfo, "DrawingOpenGL::CreateShaderFromSource()", 130, "\n%s") \
    M(CannotLinkShader, LogError, "DrawingOpenGL::CreateShaderFromSource()", 146, "Can't link shader: %s") \
    M(ShaderLinkLog, LogWarning, "DrawingOpenGL::CreateShaderFromSource()", 148, "Shader compiler: %s") \
    M(UnknownVertexAttribute, LogError, "DrawingOpenGL::CreateShaderFromSource()", 244, "Unrecognized vertex attribute name: %s") \
    M(GLErrorBefore, LogError, "GLDebug::Before()", 54, "%s raised before %s, outside the drawing device") \
    M(GLErrorAfter, LogError, "GLDebug::After()", 63, "%s: %s") \
    M(DriverMessage, LogError, "GLDebug::OnDriverMessage()", 91, "%s: %s") \
    M(GLDebugModeOn, LogInfo, "GLDebug::Checked()", 119, "OpenGL debug mode on: every error is reported with its call%s") \
    M(FramebufferIncomplete, LogError, "RenderTargetOpenGL::Create()", 20, "Framebuffer incomplete (status 0x%x)") \
    M(TargetTooLarge, LogError, "RenderTargetOpenGL::Create()", 47, "Size %d x %d is beyond the driver's limit of %d") \
    M(SamplesOutOfRange, LogError, "RenderTargetOpenGL::Create()", 47, "%d samples a pixel asked; the driver gives 1 to %d") \
    M(SamplesLowered, LogWarning, "RenderTargetOpenGL::Create()", 51, "%d samples a pixel cannot be had here: %d, the most this driver gives, are used")
// clang-format on

namespace DrawingMessages {
// Each entry becomes a constant in this namespace, named by its id.
VYN_DRAWING_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_DRAWING_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace DrawingMessages
