/*
 * Builds a second GLFunctions table whose entries wrap the same entries of another table with
 * error checks. Before each call it drains and logs errors already pending and records the call's
 * name. After the call it drains and logs the errors the call raised. When the context supports
 * debug output, the driver's serious messages are logged too, tagged with the running call, and
 * errors the driver described are not logged twice. The wrapped table and call state are
 * file-level, so there is one checked table per process.
 */
#include "drawing/GLDebug.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "drawing/DrawingMessages.h"
#include "drawing/GLContextInfo.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace {

GLFunctions passedOn;            // where the checking table sends each call
const char* running = nullptr;   // the call in progress, for the driver's messages
bool describedByDriver = false;  // the driver sent a message during that call

const char* ErrorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    default:
        return "an unknown error";
    }
}

// Errors are drained through the process table directly, so the checks are not routed through the
// wrapped table.
void Before(const char* name) {
    // What calls outside the device left behind is theirs, not this call's.
    for (GLenum error = GLEntryPoints().GetError(); error != GL_NO_ERROR; error = GLEntryPoints().GetError())
        Log(DrawingMessages::GLErrorBefore, ErrorName(error), name);
    running = name;
    describedByDriver = false;
}

// Several error flags may be set, so errors are read until GL_NO_ERROR.
void After() {
    for (GLenum error = GLEntryPoints().GetError(); error != GL_NO_ERROR; error = GLEntryPoints().GetError())
        if (!describedByDriver)
            Log(DrawingMessages::GLErrorAfter, running, ErrorName(error));
    running = nullptr;
}

template <typename F, typename... A>
auto Check(const char* name, F function, A... args) {
    Before(name);
    if constexpr (std::is_void_v<decltype(function(args...))>) {
        function(args...);
        After();
    } else {
        auto result = function(args...);
        After();
        return result;
    }
}

void GLAPIENTRY OnDriverMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei length, const GLchar* message,
                                const void*) {
    // Only high-severity messages and errors pass through.
    if (severity != GL_DEBUG_SEVERITY_HIGH && type != GL_DEBUG_TYPE_ERROR)
        return;
    // Marked only while a call is running, and stays set until that call ends.
    describedByDriver = describedByDriver || running != nullptr;
    // A negative length means the message is null-terminated.
    const std::string_view text =
        length >= 0 ? std::string_view(message, static_cast<std::size_t>(length)) : std::string_view(message);
    Log(DrawingMessages::DriverMessage, running != nullptr ? running : "(a call outside the drawing device)",
        Printable(text).c_str());
}

GLFunctions MakeTable() {
    GLFunctions table;
// Each lambda captures nothing and reads `passedOn` on every call, so a later Checked changes
// where calls go.
#define VYN_CHECK(Name) table.Name = [](auto... args) { return Check("gl" #Name, passedOn.Name, args...); };
    VYN_GL_FUNCTIONS(VYN_CHECK)
#undef VYN_CHECK
    return table;
}

}  // namespace

namespace GLDebug {

bool Requested() { return System::EnvironmentFlag("VYN_GL_DEBUG"); }

const GLFunctions* Checked(const GLFunctions& calls) {
    // Built once; each call to Checked only redirects the table and re-enables the driver's
    // messages.
    static const GLFunctions table = MakeTable();
    passedOn = calls;
    const GLFunctions& driver = GLEntryPoints();
    const bool driverMessages = ContextVersion(driver).AtLeast(43) || HasExtension(driver, "GL_KHR_debug");
    if (driverMessages) {
        // Synchronous delivery makes the callback run inside the failing call, while `running`
        // still names it.
        driver.Enable(GL_DEBUG_OUTPUT);
        driver.Enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        driver.DebugMessageCallback(&OnDriverMessage, nullptr);
        // Enables every message; OnDriverMessage does the filtering.
        driver.DebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    }
    Log(DrawingMessages::GLDebugModeOn, driverMessages ? ", and the driver's messages (KHR_debug)" : "");
    return &table;
}

}  // namespace GLDebug
