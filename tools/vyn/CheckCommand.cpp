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
#include "tools/vyn/TimelineFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

void RegisterCheckCommand(CLI::App& vyn, CommandAction& chosen) {
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* check = vyn.add_subcommand("check", "Load each document and evaluate every node of its first graph once");
    check->footer("Prints \"FILE: ok\", \"FILE: N errors, M warnings\", \"FILE: rejected\" or \"FILE: unreadable\"\n"
                  "per file. A timeline.json is checked with the documents it names: windows, key order,\n"
                  "nodes and values. Exit status 0 when every file is ok, 1 when one logged errors or\n"
                  "warnings, 2 when one could not be read or was rejected. Without FILE, checks the show's\n"
                  "timeline.json as capture finds it: ./data, data/ beside vyn, the installed example show.");
    check->add_option("FILE", *files, "documents (.vyn) or timeline files");
    check->callback([files, &chosen] {
        chosen.freshShaderBuilds = true;
        chosen.run = [files] {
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

int RunCheck(const std::vector<std::string>& files, std::ostream& out) {
    int status = ExitOk;
    for (const std::string& file : files) {
        if (Interruption::Received() != 0)
            break;
        if (std::filesystem::path(file).filename() == TimelineFileName) {
            status = std::max(status, CheckTimelineFile(file, out));
            out.flush();
            continue;
        }
        LogCounter counter;
        // Read once, as every file from outside input is: a named pipe or a
        // device is refused at once, never waited on.
        std::size_t size = 0;
        std::unique_ptr<char[]> text(System::ReadFile(WidenPath(file).c_str(), &size, Demopart::MaxDocumentBytes));
        if (text == nullptr) {
            out << Printable(file) << ": unreadable\n";
            status = ExitFailed;
            continue;
        }
        if (IsTimelineText(file, text.get())) {
            status = std::max(status, CheckTimelineFile(file, out, text.get()));
            out.flush();
            continue;
        }
        // Keys that no field of their node's class has are ignored by the
        // player; a document maker wants to hear of them ("nmae").
        DocumentLoadOptions options;
        options.warnUnknownKeys = true;
        options.path = file;
        const LoadedDocument loaded = LoadDocumentText(text.get(), size, options);
        text.reset();
        if (loaded.status != LoadedDocument::Loaded) {
            out << Printable(file) << ": rejected\n";
            status = ExitFailed;
            continue;
        }
        if (Graph* graph = FirstGraphOf(loaded.root.get()))
            graph->EvaluateNodes();
        if (counter.Any()) {
            out << Printable(file) << ": " << counter.Errors() << " errors, " << counter.Warnings() << " warnings\n";
            status = std::max(status, static_cast<int>(ExitProblems));
        } else {
            out << Printable(file) << ": ok\n";
        }
        out.flush();
    }
    return status;
}
