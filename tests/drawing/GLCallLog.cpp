/*
 * A GLFunctions table whose entries write each call as text, pass it on to the entry points saved
 * by Start, and return their result. Four file-level variables hold the state they share: the
 * saved entry points, the call log, the redundant log and the judging flag. Setter entries compute
 * their redundant flag while the call's arguments are evaluated, before Forward runs, so the
 * driver is still reporting the old state. Start must run after the process's entry points are
 * loaded; the table itself reads them at call time, so it can be built earlier.
 */
#include "GLCallLog.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// A copy taken by Start. The lambdas read it on every call, so a table built earlier forwards to
// the entry points of the latest Start.
GLFunctions real;
std::vector<std::string> calls;
std::vector<std::string> redundantCalls;
// Off by default and after Start; while off, every Has* check returns false, so nothing is written
// down as redundant.
bool judging = false;

// Pointers become "p" and everything else goes through double, the same format GLCall builds, so
// expected strings compare equal. For example, GL_TEXTURE_2D prints as 3553.
template <typename T>
void AppendArg(std::ostringstream& out, bool& first, T value) {
    out << (first ? "" : ",");
    first = false;
    if constexpr (std::is_pointer_v<T>)
        out << 'p';
    else
        out << static_cast<double>(value);
}

// Writes the call down before making it and returns the real function's result.
template <typename F, typename... A>
auto Forward(const char* name, bool redundant, F function, A... args) {
    std::ostringstream out;
    out << name << '(';
    // Marked unused for calls with no arguments, where the fold expands to nothing.
    [[maybe_unused]] bool first = true;
    (AppendArg(out, first, args), ...);
    out << ')';
    calls.push_back(out.str());
    if (redundant)
        redundantCalls.push_back(calls.back());
    return function(args...);
}

// The judges ask the driver itself (not the recording table) what the state
// is now, before the call changes it.

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

bool HasInteger(GLenum name, GLint wanted) { return judging && Integer(name) == wanted; }

bool HasEnable(GLenum cap, bool wanted) { return judging && (glIsEnabled(cap) == GL_TRUE) == wanted; }

bool HasArrayEnabled(GLuint index, bool wanted) {
    if (!judging)
        return false;
    GLint enabled = 0;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return (enabled != 0) == wanted;
}

// VertexAttribPointer also records the current GL_ARRAY_BUFFER binding, so a call with the same
// arguments but a different bound buffer does not count as redundant.
bool HasArrayPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer) {
    if (!judging)
        return false;
    auto attribute = [&](GLenum name) {
        GLint value = 0;
        glGetVertexAttribiv(index, name, &value);
        return value;
    };
    void* now = nullptr;
    glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &now);
    return attribute(GL_VERTEX_ATTRIB_ARRAY_SIZE) == size && attribute(GL_VERTEX_ATTRIB_ARRAY_TYPE) == GLint(type) &&
           attribute(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED) == normalized &&
           attribute(GL_VERTEX_ATTRIB_ARRAY_STRIDE) == stride &&
           attribute(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING) == Integer(GL_ARRAY_BUFFER_BINDING) && now == pointer;
}

// A uniform of the program in use; a location of -1 sets nothing at all.
bool HasUniform(GLint location, const void* wanted, std::size_t bytes, bool integer) {
    if (!judging)
        return false;
    // OpenGL ignores location -1, so such a call can never change anything.
    if (location < 0)
        return true;
    const GLint program = Integer(GL_CURRENT_PROGRAM);
    // With no program in use there is nothing to compare against.
    if (program == 0)
        return false;
    // Room for 16 values, enough for a 4x4 matrix, and zero-filled. Only `bytes` are compared, for
    // example 4 for Uniform1f and 64 for a matrix. The comparison is bitwise, so 0.0 and -0.0
    // differ.
    union {
        GLfloat f[16];
        GLint i[16];
    } now = {};
    if (integer)
        glGetUniformiv(program, location, now.i);
    else
        glGetUniformfv(program, location, now.f);
    return std::memcmp(&now, wanted, bytes) == 0;
}

bool HasFloats(GLenum name, const GLfloat* wanted, int count) {
    if (!judging)
        return false;
    // Room for the four floats of the largest query here; `count` must be 4 or less.
    GLfloat now[4] = {};
    glGetFloatv(name, now);
    return std::memcmp(now, wanted, sizeof(GLfloat) * count) == 0;
}

GLenum BufferBindingQuery(GLenum target) {
    // Every target other than the element array is checked against the array buffer binding.
    return target == GL_ELEMENT_ARRAY_BUFFER ? GL_ELEMENT_ARRAY_BUFFER_BINDING : GL_ARRAY_BUFFER_BINDING;
}

GLFunctions MakeTable() {
    GLFunctions t;
// Every listed function first gets a plain recording entry that is never judged; the assignments
// below replace the state setters.
#define VYN_RECORD(Name) t.Name = [](auto... args) { return Forward(#Name, false, real.Name, args...); };
    VYN_GL_FUNCTIONS(VYN_RECORD)
#undef VYN_RECORD

    t.Enable = [](GLenum cap) { Forward("Enable", HasEnable(cap, true), real.Enable, cap); };
    t.Disable = [](GLenum cap) { Forward("Disable", HasEnable(cap, false), real.Disable, cap); };
    t.CullFace = [](GLenum mode) { Forward("CullFace", HasInteger(GL_CULL_FACE_MODE, mode), real.CullFace, mode); };
    t.BlendFunc = [](GLenum source, GLenum destination) {
        // Redundant only when the RGB and alpha factors both already match, since BlendFunc sets
        // both.
        const bool same = HasInteger(GL_BLEND_SRC_RGB, source) && HasInteger(GL_BLEND_SRC_ALPHA, source) &&
                          HasInteger(GL_BLEND_DST_RGB, destination) && HasInteger(GL_BLEND_DST_ALPHA, destination);
        Forward("BlendFunc", same, real.BlendFunc, source, destination);
    };
    t.ClearColor = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
        const GLfloat wanted[4] = {r, g, b, a};
        Forward("ClearColor", HasFloats(GL_COLOR_CLEAR_VALUE, wanted, 4), real.ClearColor, r, g, b, a);
    };
    t.DepthMask = [](GLboolean flag) {
        Forward("DepthMask", HasInteger(GL_DEPTH_WRITEMASK, flag), real.DepthMask, flag);
    };
    t.ActiveTexture = [](GLenum unit) {
        Forward("ActiveTexture", HasInteger(GL_ACTIVE_TEXTURE, GLint(unit)), real.ActiveTexture, unit);
    };
    t.BindTexture = [](GLenum target, GLuint texture) {
        // Only GL_TEXTURE_2D is judged, against the binding on the active unit.
        const bool same = target == GL_TEXTURE_2D && HasInteger(GL_TEXTURE_BINDING_2D, GLint(texture));
        Forward("BindTexture", same, real.BindTexture, target, texture);
    };
    t.BindBuffer = [](GLenum target, GLuint buffer) {
        Forward("BindBuffer", HasInteger(BufferBindingQuery(target), GLint(buffer)), real.BindBuffer, target, buffer);
    };
    t.UseProgram = [](GLuint program) {
        Forward("UseProgram", HasInteger(GL_CURRENT_PROGRAM, GLint(program)), real.UseProgram, program);
    };
    t.Uniform1f = [](GLint location, GLfloat value) {
        Forward("Uniform1f", HasUniform(location, &value, sizeof value, false), real.Uniform1f, location, value);
    };
    t.Uniform1i = [](GLint location, GLint value) {
        Forward("Uniform1i", HasUniform(location, &value, sizeof value, true), real.Uniform1i, location, value);
    };
// Only a single vector is judged; with a count other than one, the call is never marked redundant.
#define VYN_JUDGE_VECTOR(Name, Floats)                                                                                 \
    t.Name = [](GLint location, GLsizei count, const GLfloat* value) {                                                 \
        const bool same = count == 1 && HasUniform(location, value, sizeof(GLfloat) * (Floats), false);                \
        Forward(#Name, same, real.Name, location, count, value);                                                       \
    };
    VYN_JUDGE_VECTOR(Uniform2fv, 2)
    VYN_JUDGE_VECTOR(Uniform3fv, 3)
    VYN_JUDGE_VECTOR(Uniform4fv, 4)
#undef VYN_JUDGE_VECTOR
    t.UniformMatrix4fv = [](GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
        // A transposed upload is never marked redundant, because the values passed differ from the
        // stored layout.
        const bool same = count == 1 && !transpose && HasUniform(location, value, sizeof(GLfloat) * 16, false);
        Forward("UniformMatrix4fv", same, real.UniformMatrix4fv, location, count, transpose, value);
    };
    t.EnableVertexAttribArray = [](GLuint index) {
        Forward("EnableVertexAttribArray", HasArrayEnabled(index, true), real.EnableVertexAttribArray, index);
    };
    t.DisableVertexAttribArray = [](GLuint index) {
        Forward("DisableVertexAttribArray", HasArrayEnabled(index, false), real.DisableVertexAttribArray, index);
    };
    t.VertexAttribPointer = [](GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                               const void* pointer) {
        const bool same = HasArrayPointer(index, size, type, normalized, stride, pointer);
        Forward("VertexAttribPointer", same, real.VertexAttribPointer, index, size, type, normalized, stride, pointer);
    };
    return t;
}

}  // namespace

namespace GLCallLog {

const GLFunctions& Table() {
    // Built on first use and kept for the whole program, so the device can hold this pointer.
    static const GLFunctions table = MakeTable();
    return table;
}

void Start() {
    real = GLEntryPoints();
    judging = false;
    Clear();
}

void Clear() {
    calls.clear();
    redundantCalls.clear();
}

const std::vector<std::string>& Calls() { return calls; }

int Count(const std::string& name) {
    // Matches the prefix "name(", so Count("Enable") does not count
    // "EnableVertexAttribArray(...)".
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
        return c.compare(0, name.size() + 1, name + "(") == 0;
    }));
}

void Judge(bool on) { judging = on; }

const std::vector<std::string>& RedundantCalls() { return redundantCalls; }

}  // namespace GLCallLog
