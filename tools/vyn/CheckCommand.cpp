/*
 * Adds `vyn check` to the command line and runs it. Each file is read once and goes to the
 * timeline check when its name or its text marks it as a timeline, or else is loaded as a document
 * whose first graph is evaluated, giving one line. RunCheck keeps the largest status, which, with
 * 0, 1 and 2 ordered as the help text lists them, is the worst one.
 */
#include "tools/vyn/CheckCommand.h"

#include "base/Interruption.h"
#include "base/System.h"
#include "base/Utf8.h"
#include "nodes/Graph.h"
#include "player/Demopart.h"
#include "player/ShowFolder.h"
#include "player/Timeline.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/StreamInput.h"
#include "tools/vyn/TimelineFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

void RegisterCheckCommand(CLI::App& vyn, CommandAction& chosen) {
    // Shared so the vector the option fills outlives this function and is still there when run is
    // called.
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* check = vyn.add_subcommand("check", "Load each document and evaluate every node of its first graph once");
    check->footer("Prints \"FILE: ok\", \"FILE: N errors, M warnings\", \"FILE: rejected\" or \"FILE: unreadable\"\n"
                  "per file. A timeline.json is checked with the documents it names (windows, key order,\n"
                  "nodes and values) and its soundtrack. - reads a document or timeline from standard input.\n"
                  "Exit status 0 when every file is ok, 1 when one logged errors or warnings, 2 when one\n"
                  "could not be read or was rejected. Without FILE, checks the show's timeline.json as capture\n"
                  "finds it: ./data, data/ beside vyn, the installed example show.");
    check->add_option("FILE", *files, "documents (.vyn) or timeline files");
    check->callback([files, &chosen] {
        chosen.freshShaderBuilds = true;
        chosen.run = [files] {
            // Without FILE the show's timeline is checked; when no show folder is found, the
            // result is ExitFailed with no line printed.
            if (files->empty()) {
                const std::string folder = ShowFolder::Find();
                if (folder.empty())
                    return static_cast<int>(ExitFailed);
                files->push_back((std::filesystem::path(folder) / TimelineFileName).string());
            }
            return RunCheck(*files, std::cout);
        };
    });
}

namespace {

int CheckDocument(const std::string& file, const LoadedDocument& loaded, const LogCounter& counter, std::ostream& out) {
    if (loaded.status != LoadedDocument::Loaded) {
        out << Printable(file) << (loaded.status == LoadedDocument::Rejected ? ": rejected\n" : ": unreadable\n");
        return ExitFailed;
    }
    // A document with no graph is not evaluated and is judged by its load alone.
    if (Graph* graph = FirstGraphOf(loaded.root.get()))
        graph->EvaluateNodes();
    if (counter.Any()) {
        out << Printable(file) << ": " << ProblemCounts(counter.Errors(), counter.Warnings()) << "\n";
        return ExitProblems;
    }
    out << Printable(file) << ": ok\n";
    return ExitOk;
}

int CheckOne(const std::string& file, std::ostream& out) {
    if (std::filesystem::path(file).filename() == TimelineFileName)
        return CheckTimelineFile(file, out);
    // Made per file, so the counts and the ok line cover this file alone.
    LogCounter counter;
    // Read once, as every input is: a file from outside input through the
    // file reader (a named pipe or a device is refused at once, never waited
    // on), standard input through its own; what it is shows in what it holds.
    std::optional<std::string> streamed;
    std::unique_ptr<char[]> read;
    const char* text = nullptr;
    std::size_t size = 0;
    if (IsStreamInput(file)) {
        streamed = ReadStreamInput(file, static_cast<std::size_t>(Demopart::MaxDocumentBytes));
        if (streamed) {
            text = streamed->c_str();
            size = streamed->size();
        }
    } else {
        // The file reader gets the same limit as standard input.
        read.reset(System::ReadFile(WidenPath(file).c_str(), &size, Demopart::MaxDocumentBytes));
        text = read.get();
    }
    // Either reader failing leaves text null.
    if (text == nullptr) {
        out << Printable(file) << ": unreadable\n";
        return ExitFailed;
    }
    // The text is looked at too, so a timeline given on standard input is checked as one.
    if (IsTimelineText(file, text))
        return CheckTimelineFile(file, out, text);
    // Keys that no field of their node's class has are ignored by the player;
    // a document maker wants to hear of them ("nmae").
    DocumentLoadOptions options;
    options.warnUnknownKeys = true;
    options.path = file;
    return CheckDocument(file, LoadDocumentText(text, size, options), counter, out);
}

}  // namespace

int RunCheck(const std::vector<std::string>& files, std::ostream& out) {
    int status = ExitOk;
    for (const std::string& file : files) {
        // A signal stops before the next file; the status of the files already checked is
        // returned.
        if (Interruption::Received() != 0)
            break;
        status = std::max(status, CheckOne(file, out));
        // Flushed so each line shows as its file ends.
        out.flush();
    }
    return status;
}
