#pragma once
// `vyn schema document|timeline`: a JSON Schema (draft 7) of documents or of
// the timeline file, made from the same tables as `vyn classes`, for editors
// to complete and check what a person types. The schema of documents knows
// every class with its fields and slots, so a misspelt class, key or slot is
// flagged as it is typed; the timeline's knows every key. Needs no OpenGL.
//
// What this does NOT do: say everything the loaders check (ranges, ids that
// exist, a stub's parameters, which follow its source).

#include "tools/vyn/Command.h"

#include <ostream>
#include <string>

void RegisterSchemaCommand(CLI::App& vyn, CommandAction& chosen);

// kind: "document" or "timeline".
int RunSchema(const std::string& kind, std::ostream& out);
