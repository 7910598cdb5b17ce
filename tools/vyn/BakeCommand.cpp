/*
 * Registers the bake subcommand and runs its two modes. Registration only checks that exactly one
 * of FILE or --data was given, and leaves the work to chosen.run. Document mode bakes one file to
 * --out after refusing to overwrite the source. Show mode reads the timeline and copies it, checks
 * and copies the soundtrack, then bakes each named document once. It stops at the first failure
 * and keeps what it has already written.
 */
#include "tools/vyn/BakeCommand.h"

#include "base/FileReferences.h"
#include "base/System.h"
#include "base/Utf8.h"
#include "platform/Music.h"
#include "player/Timeline.h"
#include "tools/vyn/DocumentBaker.h"
#include "tools/vyn/OutputFile.h"
#include "tools/vyn/VynMessages.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

struct BakeOptions {
    std::string file;
    std::string out;
    std::string data;
};

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // With an error_code, fs::equivalent returns false when either path does not exist. So an
    // --out that does not exist yet passes, and only an existing file that is the source is
    // refused.
    return fs::equivalent(a, b, error);
}

bool Bake(const std::string& file, const std::string& out) {
    std::optional<std::string> baked = BakeDocument(file);
    // Nothing is written when baking fails, and an existing output is replaced.
    return baked && WriteWholeFile(out, baked->data(), baked->size(), OutputFile::Existing::Replace);
}

// A file the timeline names is written below the output folder only: a
// name that is absolute or climbs out is refused.
bool InsideShow(const std::string& data, const std::string& name) {
    std::string why;
    // A name is accepted when FileReferences can resolve it relative to the timeline's folder.
    // Otherwise `why` holds the reason for the log line.
    if (!FileReferences((fs::path(data) / TimelineFileName).string()).PathOf(name, {}, why).empty())
        return true;
    Log(VynMessages::BakeNameOutside, Printable(name).c_str(), why.c_str());
    return false;
}

// Read as every file the timeline names is (never waiting on a named pipe,
// nothing but a regular file of at most maxSize bytes), so a pipe or
// /dev/zero for a soundtrack is one line, not a hang or a copy without end.
bool Copy(const fs::path& from, const fs::path& to, std::int64_t maxSize) {
    std::size_t size = 0;
    std::unique_ptr<char[]> bytes(System::ReadFile(WidenPath(from.string()).c_str(), &size, maxSize));
    // A null result from ReadFile (missing, not a regular file, or over maxSize) fails the copy
    // before anything is written.
    return bytes != nullptr && WriteWholeFile(to.string(), bytes.get(), size, OutputFile::Existing::Replace);
}

}  // namespace

void RegisterBakeCommand(CLI::App& vyn, CommandAction& chosen) {
    auto options = std::make_shared<BakeOptions>();
    CLI::App* bake = vyn.add_subcommand(
        "bake", "Write the self-contained form of a document, or of a show folder: every referenced file inlined");
    bake->add_option("FILE", options->file, "a document (.vyn)");
    bake->add_option("-o,--out", options->out, "the document written (with FILE), or the folder written (with --data)")
        ->required();
    bake->add_option("--data", options->data, "a show folder: its timeline, the documents it names, its soundtrack")
        ->type_name("DIR");
    bake->footer(
        "Stub files become \"source\" text, images a texture's base64 pixels, OBJ and glTF files a Static Mesh's "
        "vertices. The same sources always give the same bytes. Needs no OpenGL.");
    bake->callback([options, &chosen] {
        // This is true both when neither was given and when both were.
        if (options->file.empty() == options->data.empty())
            throw CLI::ValidationError("needs FILE or --data DIR, one of the two");
        chosen.needsContext = false;
        // The lambdas hold the shared options, so the parsed values live until run is called.
        chosen.run = [options] {
            return options->data.empty() ? RunBakeDocument(options->file, options->out)
                                         : RunBakeShow(options->data, options->out);
        };
    });
}

int RunBakeDocument(const std::string& file, const std::string& out) {
    if (SameFile(file, out)) {
        Log(VynMessages::BakeOverSource, Printable(out).c_str());
        return ExitFailed;
    }
    return Bake(file, out) ? ExitOk : ExitFailed;
}

int RunBakeShow(const std::string& data, const std::string& out) {
    if (SameFile(data, out)) {
        Log(VynMessages::BakeOverSource, Printable(out).c_str());
        return ExitFailed;
    }
    const fs::path from(data);
    const fs::path to(out);
    // The timeline is read before the output folder is created, so an unreadable timeline creates
    // nothing.
    const std::optional<Timeline> timeline = ReadTimeline(JoinPath(WidenPath(data), TimelineFileName));
    if (!timeline)
        return ExitFailed;
    std::error_code error;
    fs::create_directories(to, error);
    if (error) {
        Log(VynMessages::BakeCannotCopy, Printable(data).c_str(), Printable(out).c_str(), error.message().c_str());
        return ExitFailed;
    }
    // The short-circuit order matters: the soundtrack's name is checked before anything is copied
    // to a path built from it, and a failed timeline copy skips both.
    bool good = Copy(from / TimelineFileName, to / TimelineFileName, TimelineBudget::MaxFileBytes) &&
                InsideShow(data, timeline->soundtrack) &&
                Copy(from / timeline->soundtrack, to / timeline->soundtrack, Music::MaxSoundtrackBytes);
    std::set<std::string> done;
    for (const TimelineRow& row : timeline->parts) {
        if (!good)
            break;
        // A document named by several parts is baked once.
        if (!done.insert(row.document).second)
            continue;
        // A name outside the folder stops the whole bake, not just this document.
        if (!InsideShow(data, row.document)) {
            good = false;
            break;
        }
        const fs::path target = to / row.document;
        fs::create_directories(target.parent_path(), error);
        good = Bake((from / row.document).string(), target.string());
    }
    return good ? ExitOk : ExitFailed;
}
