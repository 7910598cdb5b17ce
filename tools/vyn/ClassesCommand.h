#pragma once
// `vyn classes [NAME]`: the reference of what documents and the timeline may
// hold, printed as Markdown from the code's own tables (NodeReference.h, the
// global uniforms, the vertex formats, the timeline's keys): every node class
// with its slots, fields and what it gives, then the global uniforms, the
// vertex layout and the timeline file's keys. With a name, that class alone.
// docs/nodes.md keeps the whole output, and a test compares the two. Needs no
// OpenGL.

#include "tools/vyn/Command.h"

#include <ostream>
#include <string>

void RegisterClassesCommand(CLI::App& vyn, CommandAction& chosen);

// name: one class, or "" for everything.
int RunClasses(const std::string& name, std::ostream& out);
