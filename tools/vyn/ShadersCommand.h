#pragma once
// `vyn shaders FILE`: for every "Pass" node of the document's first graph, in
// graph order, writes to out
//   // pass K vertex[ "NAME"]      (K from 1; the name when the pass has one)
//   the vertex shader text
//   // pass K fragment
//   the fragment shader text
// with each text exactly as the shader builder writes it for the pass (a
// stage without a stub has no text; a text cut short by a failed build is
// ended with a line feed). Returns ExitFailed for an unreadable or
// rejected document, ExitProblems when errors or warnings were logged.

#include "tools/vyn/Command.h"

#include <ostream>
#include <string>

void RegisterShadersCommand(CLI::App& vyn, CommandAction& chosen);

int RunShaders(const std::string& file, std::ostream& out);
