#include "tools/vyn/CheckCommand.h"

#include "nodes/Graph.h"
#include "tools/vyn/CommandLine.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/TimelineFile.h"

#include <algorithm>

int RunCheck(const std::vector<std::string>& files, std::ostream& out) {
    int status = ExitOk;
    for (const std::string& file : files) {
        if (IsTimelineFile(file)) {
            status = std::max(status, CheckTimelineFile(file, out));
            out.flush();
            continue;
        }
        LogCounter counter;
        // Keys that no field of their node's class has are ignored by the
        // player; a document maker wants to hear of them ("nmae").
        const LoadedDocument loaded = LoadDocumentFile(file, DocumentLoadOptions{.warnUnknownKeys = true});
        if (loaded.status != LoadedDocument::Loaded) {
            out << file << (loaded.status == LoadedDocument::Rejected ? ": rejected\n" : ": unreadable\n");
            status = ExitFailed;
            continue;
        }
        if (Graph* graph = FirstGraphOf(loaded.root.get()))
            graph->EvaluateNodes();
        if (counter.Any()) {
            out << file << ": " << counter.Errors() << " errors, " << counter.Warnings() << " warnings\n";
            status = std::max(status, static_cast<int>(ExitProblems));
        } else {
            out << file << ": ok\n";
        }
        out.flush();
    }
    return status;
}
