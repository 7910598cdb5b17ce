/*
 * Lists every log message of every folder's table as tab-separated lines. The Tables array fixes
 * the order of the output, and Escaped keeps each text on one line. The command needs no OpenGL
 * context, so its run writes straight to standard output.
 */
#include "tools/vyn/MessagesCommand.h"

#include "base/BaseMessages.h"
#include "document/DocumentMessages.h"
#include "drawing/DrawingMessages.h"
#include "nodes/NodesMessages.h"
#include "platform/PlatformMessages.h"
#include "player/PlayerMessages.h"
#include "render/RenderMessages.h"
#include "shaders/ShadersMessages.h"
#include "tools/author/AuthorMessages.h"
#include "tools/live/LiveMessages.h"
#include "tools/vyn/VynMessages.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <span>
#include <string>

namespace {

struct Table {
    const char* name;  // the namespace of the folder's constants
    std::span<const NamedMessage> messages;
};

// In the order of the folders, from the bottom up.
const Table Tables[] = {
    {"BaseMessages", BaseMessages::All},       {"PlatformMessages", PlatformMessages::All},
    {"NodesMessages", NodesMessages::All},     {"DocumentMessages", DocumentMessages::All},
    {"ShadersMessages", ShadersMessages::All}, {"DrawingMessages", DrawingMessages::All},
    {"RenderMessages", RenderMessages::All},   {"PlayerMessages", PlayerMessages::All},
    {"AuthorMessages", AuthorMessages::All},   {"LiveMessages", LiveMessages::All},
    {"VynMessages", VynMessages::All},
};

// Writes newline, tab and backslash as two-character escapes, so a message's text cannot break its
// line or add a column; a text holding a tab becomes "\t".
std::string Escaped(const char* text) {
    std::string out;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '\n')
            out += "\\n";
        else if (*p == '\t')
            out += "\\t";
        else if (*p == '\\')
            out += "\\\\";
        else
            out += *p;
    }
    return out;
}

}  // namespace

void RegisterMessagesCommand(CLI::App& vyn, CommandAction& chosen) {
    CLI::App* messages =
        vyn.add_subcommand("messages", "Print every log message: id, level, prefix and text, tab-separated");
    messages->footer(
        "Levels: 0 info, 1 warning, 2 error. In the text, \\n, \\t and \\\\ stand for a newline, a tab and "
        "a backslash. Needs no OpenGL.");
    // The callback only records the action; the printing happens when main calls chosen.run.
    messages->callback([&chosen] {
        chosen.needsContext = false;
        chosen.run = [] { return RunMessages(std::cout); };
    });
}

int RunMessages(std::ostream& out) {
    // Each line is Table::id, level, prefix and escaped text, in table order and then in each
    // table's own order; the status is always ExitOk.
    for (const Table& table : Tables)
        for (const NamedMessage& row : table.messages)
            out << table.name << "::" << row.id << "\t" << row.message->level << "\t" << MessagePrefix(*row.message)
                << "\t" << Escaped(row.message->text) << "\n";
    return ExitOk;
}
