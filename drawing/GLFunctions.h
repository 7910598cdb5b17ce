#pragma once
// The table of OpenGL entry points the drawing device calls. The device makes
// every OpenGL call through one of these tables and never calls OpenGL
// directly, so a program can hand it a table of its own (for example one that
// counts the calls before passing them on to the driver).
//
// An entry point the driver does not provide (or every one beyond OpenGL 1.1
// when GLEW could not start) is filled with a stand-in that does nothing and
// returns zero, so a device without a usable OpenGL never jumps through a
// null pointer.
//
// What this does NOT do: check OpenGL errors, or load anything by itself;
// LoadGLFunctions reads the pointers GLEW has already loaded.

#include <GL/glew.h>

#include <cstdint>

// X(Name): an OpenGL 1.1 function exported by libGL itself.
// E(Name): a later entry point loaded by GLEW.
// clang-format off
#define VYN_GL_FUNCTIONS(X, E) \
    X(Enable) \
    X(Disable) \
    X(CullFace) \
    X(BlendFunc) \
    X(ClearColor) \
    X(Clear) \
    X(DepthMask) \
    X(Viewport) \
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
    E(ActiveTexture) \
    E(GenBuffers) \
    E(DeleteBuffers) \
    E(BindBuffer) \
    E(BufferData) \
    E(MapBuffer) \
    E(UnmapBuffer) \
    E(UseProgram) \
    E(Uniform1f) \
    E(Uniform2fv) \
    E(Uniform3fv) \
    E(Uniform4fv) \
    E(UniformMatrix4fv) \
    E(Uniform1i) \
    E(CreateProgram) \
    E(DeleteProgram) \
    E(CreateShader) \
    E(ShaderSource) \
    E(CompileShader) \
    E(GetShaderiv) \
    E(GetShaderInfoLog) \
    E(AttachShader) \
    E(DeleteShader) \
    E(LinkProgram) \
    E(GetProgramiv) \
    E(GetProgramInfoLog) \
    E(GetActiveUniform) \
    E(GetUniformLocation) \
    E(GetActiveAttrib) \
    E(GetAttribLocation) \
    E(EnableVertexAttribArray) \
    E(DisableVertexAttribArray) \
    E(VertexAttribPointer) \
    E(GenerateMipmap) \
    E(DrawArraysInstanced)
// clang-format on

struct GLFunctions {
#define VYN_GL_CORE_MEMBER(Name) decltype(&::gl##Name) Name = nullptr;
#define VYN_GL_EXT_MEMBER(Name) decltype(gl##Name) Name = nullptr;
    VYN_GL_FUNCTIONS(VYN_GL_CORE_MEMBER, VYN_GL_EXT_MEMBER)
#undef VYN_GL_CORE_MEMBER
#undef VYN_GL_EXT_MEMBER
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

// The entry points as GLEW has them now (call after glewInit); missing ones
// are replaced by do-nothing stand-ins.
GLFunctions LoadGLFunctions();
