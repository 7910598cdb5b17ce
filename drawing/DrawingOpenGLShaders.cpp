// The shader-program side of DrawingOpenGL.
#include "DrawingOpenGL.h"

#include "base/ValueTypes.h"
#include "drawing/DrawingMessages.h"

#include <cstring>
#include <vector>

namespace {

// Maps GL uniform types to value types; every other type, such as GL_FLOAT_MAT3 or an int, gives
// -1.
TypeCode UniformValueType(GLenum type) {
    switch (type) {
    case GL_FLOAT:
        return ValueTypes::Float;
    case GL_FLOAT_VEC2:
        return ValueTypes::Vec2;
    case GL_FLOAT_VEC3:
        return ValueTypes::Vec3;
    case GL_FLOAT_VEC4:
        return ValueTypes::Vec4;
    case GL_FLOAT_MAT4:
        return ValueTypes::Mat4;
    default:
        return -1;
    }
}

// A type that is valid for uniforms but has no attribute width is reported as -1.
TypeCode AttributeInputValueType(GLenum type) {
    const TypeCode valueType = UniformValueType(type);
    return ValueTypes::AttributeWidth(valueType) > 0 ? valueType : -1;
}

}  // namespace

// On success, the shader is deleted right after attaching; OpenGL keeps it alive while attached.
// On failure, the program is left as it was and shaderFailure holds the stage and log.
bool DrawingOpenGL::CompileAndAttachShader(unsigned int program, unsigned int stage, const char* source) {
    GLuint shader = gl->CreateShader(stage);
    const GLint length = static_cast<GLint>(std::strlen(source));
    gl->ShaderSource(shader, 1, &source, &length);
    gl->CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl->GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        gl->AttachShader(program, shader);
        gl->DeleteShader(shader);
        return true;
    }
    GLint logLength = 0;
    gl->GetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // The extra byte guarantees a terminated buffer; a log length of 0 gives a 1-byte empty
    // string.
    std::vector<char> log(static_cast<std::size_t>(logLength > 0 ? logLength : 0) + 1, '\0');
    gl->GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log(DrawingMessages::ShaderCompileLog, log.data());
    // Any stage other than the vertex one is recorded as fragment.
    shaderFailure.stage = stage == GL_VERTEX_SHADER ? ShaderFailure::Vertex : ShaderFailure::Fragment;
    shaderFailure.log = log.data();
    gl->DeleteShader(shader);
    return false;
}

std::unique_ptr<ShaderProgram> DrawingOpenGL::CreateShaderFromSource(const char* vertexSource,
                                                                     const char* fragmentSource) {
    if (vertexSource == nullptr)
        vertexSource = "";
    if (fragmentSource == nullptr)
        fragmentSource = "";
    // Cleared first, so after the call it describes only this attempt.
    shaderFailure = ShaderFailure{};
    GLuint program = gl->CreateProgram();

    if (!CompileAndAttachShader(program, GL_VERTEX_SHADER, vertexSource)) {
        Log(DrawingMessages::VertexShaderFailed);
        Log(DrawingMessages::VertexShaderSource, vertexSource);
        gl->DeleteProgram(program);
        return nullptr;
    }
    if (!CompileAndAttachShader(program, GL_FRAGMENT_SHADER, fragmentSource)) {
        Log(DrawingMessages::FragmentShaderFailed);
        Log(DrawingMessages::FragmentShaderSource, fragmentSource);
        gl->DeleteProgram(program);
        return nullptr;
    }

    gl->LinkProgram(program);
    GLint linked = GL_FALSE, logLength = 0;
    gl->GetProgramiv(program, GL_LINK_STATUS, &linked);
    gl->GetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    // The length counts the terminator, so 1 means an empty log.
    if (logLength > 1) {
        std::vector<char> log(static_cast<std::size_t>(logLength) + 1, '\0');
        gl->GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (linked != GL_TRUE) {
            Log(DrawingMessages::CannotLinkShader, log.data());
            shaderFailure = {ShaderFailure::Link, log.data()};
        } else
            Log(DrawingMessages::ShaderLinkLog, log.data());
    }
    // A failed link without a log is still recorded as a link failure.
    if (linked != GL_TRUE) {
        if (shaderFailure.stage == ShaderFailure::None)
            shaderFailure.stage = ShaderFailure::Link;
        gl->DeleteProgram(program);
        return nullptr;
    }

    auto result = std::make_unique<ShaderProgram>();
    result->program = program;

    GLint count = 0, maxLength = 0;
    gl->GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    gl->GetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> name(static_cast<std::size_t>(maxLength > 0 ? maxLength : 0) + 1, '\0');
    // Samplers go to their own list for BindTexture. Every other uniform is kept even when its
    // type maps to -1, and array sizes are not recorded.
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        name[0] = 0;
        gl->GetActiveUniform(program, i, static_cast<GLsizei>(name.size()), nullptr, &size, &type, name.data());
        GLint location = gl->GetUniformLocation(program, name.data());
        if (type == GL_SAMPLER_2D)
            result->samplers.push_back({location, name.data()});
        else
            result->uniforms.push_back({UniformValueType(type), location, name.data()});
    }

    // Reset so that a query leaving them untouched gives an empty loop.
    count = 0;
    maxLength = 0;
    gl->GetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    gl->GetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    name.assign(static_cast<std::size_t>(maxLength > 0 ? maxLength : 0) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        name[0] = 0;
        gl->GetActiveAttrib(program, i, static_cast<GLsizei>(name.size()), nullptr, &size, &type, name.data());
        GLint location = gl->GetAttribLocation(program, name.data());
        // Built-in inputs report location -1 and are left out.
        if (location < 0)
            continue;
        // An input named none of the four keeps attribute -1, so nothing that
        // matches attributes by index can mistake it for another one.
        VertexAttribute attribute = VertexAttributeFromName(name.data());
        if (attribute < 0)
            Log(DrawingMessages::UnknownVertexAttribute, name.data());
        result->attributes.push_back({AttributeInputValueType(type), location, attribute, name.data()});
    }
    // Must come after the uniform list is filled, since the cache is built from it.
    RememberUniforms(*result);
    return result;
}
