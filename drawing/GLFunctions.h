#pragma once
// The table of OpenGL entry points. The drawing device makes every OpenGL
// call through one of these tables and never calls OpenGL directly, so a
// program can hand it a table of its own (for example one that counts the
// calls before passing them on to the driver).
//
// The process has one table of the driver's entry points, filled from the
// loader of whoever made the context (SDL_GL_GetProcAddress for a window, a
// hidden window on EGL and the tests' contexts alike). Such pointers do not
// depend on the context that was current when they were asked for, so one
// table serves every context of the process.
//
// An entry point the loader does not know (or every one, without a loader)
// is filled with a stand-in that does nothing and returns zero, so a device
// without a usable OpenGL never jumps through a null pointer.
//
// What this does NOT do: check OpenGL errors, or link libGL. The prototypes
// below only give each entry its type; a program calling one of them by its
// own name around the table fails to link.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

// X(Name): the entry point glName.
// clang-format off
#define VYN_GL_FUNCTIONS(X) \
    X(GetString) \
    X(GetStringi) \
    X(GetError) \
    X(Enable) \
    X(Disable) \
    X(CullFace) \
    X(BlendFunc) \
    X(ClearColor) \
    X(Clear) \
    X(DepthMask) \
    X(Viewport) \
    X(Scissor) \
    X(DepthRange) \
    X(GetIntegerv) \
    X(Finish) \
    X(PixelStorei) \
    X(ReadPixels) \
    X(GenTextures) \
    X(DeleteTextures) \
    X(BindTexture) \
    X(TexParameterf) \
    X(TexImage2D) \
    X(ActiveTexture) \
    X(GenBuffers) \
    X(DeleteBuffers) \
    X(BindBuffer) \
    X(BufferData) \
    X(MapBuffer) \
    X(UnmapBuffer) \
    X(UseProgram) \
    X(Uniform1f) \
    X(Uniform2fv) \
    X(Uniform3fv) \
    X(Uniform4fv) \
    X(UniformMatrix4fv) \
    X(Uniform1i) \
    X(CreateProgram) \
    X(DeleteProgram) \
    X(CreateShader) \
    X(ShaderSource) \
    X(CompileShader) \
    X(GetShaderiv) \
    X(GetShaderInfoLog) \
    X(AttachShader) \
    X(DeleteShader) \
    X(LinkProgram) \
    X(GetProgramiv) \
    X(GetProgramInfoLog) \
    X(GetActiveUniform) \
    X(GetUniformLocation) \
    X(GetActiveAttrib) \
    X(GetAttribLocation) \
    X(EnableVertexAttribArray) \
    X(DisableVertexAttribArray) \
    X(VertexAttribPointer) \
    X(GenerateMipmap) \
    X(DrawArraysInstanced) \
    X(GenFramebuffers) \
    X(DeleteFramebuffers) \
    X(BindFramebuffer) \
    X(FramebufferRenderbuffer) \
    X(CheckFramebufferStatus) \
    X(GenRenderbuffers) \
    X(DeleteRenderbuffers) \
    X(BindRenderbuffer) \
    X(RenderbufferStorage) \
    X(RenderbufferStorageMultisample) \
    X(DrawBuffer) \
    X(ReadBuffer) \
    X(BlitFramebuffer) \
    X(ClearBufferfv) \
    X(DebugMessageCallback) \
    X(DebugMessageControl)
// clang-format on

struct GLFunctions {
#define VYN_GL_MEMBER(Name) decltype(&::gl##Name) Name = nullptr;
    VYN_GL_FUNCTIONS(VYN_GL_MEMBER)
#undef VYN_GL_MEMBER
};

// A table seen through a counter: each `gl->Name(...)` made through it is one
// call that reached OpenGL.
class CountedGLFunctions {
public:
    explicit CountedGLFunctions(const GLFunctions* table) : functions(table) {}

    void Use(const GLFunctions* table) { functions = table; }

    const GLFunctions* operator->() {
        ++calls;
        return functions;
    }
    std::uint64_t Calls() const { return calls; }

private:
    const GLFunctions* functions;
    std::uint64_t calls = 0;
};

// Gives the address of the entry point named (e.g. "glEnable"), or null.
using GLEntryLoader = void* (*)(const char* name);

// Fills the process's table from `loader`; null leaves only stand-ins.
void LoadGLEntryPoints(GLEntryLoader loader);

// The process's table, as the last LoadGLEntryPoints filled it (stand-ins
// before the first).
const GLFunctions& GLEntryPoints();
