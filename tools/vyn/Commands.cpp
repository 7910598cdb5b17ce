/*
 * Registers the commands of vyn by calling one registration function per command, in table order,
 * passing each the same CLI::App and the same CommandAction reference.
 */
#include "tools/vyn/Commands.h"

#include "tools/vyn/BakeCommand.h"
#include "tools/vyn/CaptureCommand.h"
#include "tools/vyn/CheckCommand.h"
#include "tools/vyn/ClassesCommand.h"
#include "tools/vyn/HelpCommand.h"
#include "tools/vyn/LiveCommand.h"
#include "tools/vyn/MessagesCommand.h"
#include "tools/vyn/RenderCommand.h"
#include "tools/vyn/SchemaCommand.h"
#include "tools/vyn/ShadersCommand.h"
#include "tools/vyn/TimelineCommand.h"

// A new command is one more line here.
constexpr CommandRegistration Registrations[] = {
    &RegisterCheckCommand,    &RegisterShadersCommand, &RegisterRenderCommand, &RegisterCaptureCommand,
    &RegisterTimelineCommand, &RegisterLiveCommand,    &RegisterBakeCommand,   &RegisterMessagesCommand,
    &RegisterClassesCommand,  &RegisterSchemaCommand,  &RegisterHelpCommand,
};

void RegisterCommands(CLI::App& vyn, CommandAction& chosen) {
    // The order of the table is the order in which the calls are made, and so the order in which
    // the commands are added to vyn.
    for (CommandRegistration registration : Registrations)
        registration(vyn, chosen);
}
