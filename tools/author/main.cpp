// vyn-author: writes the show's data.
//
//   vyn-author --documents DIR   the seven .vyn documents and timeline.json
//   vyn-author --music DIR       013b.mp3
//   vyn-author DIR               both
//   vyn-author --help | --version
//
// Output depends on nothing but this program and the font it reads, so every
// build writes the same bytes.

#include <filesystem>
#include <fstream>
#include <string>

#include "base/LogListener.h"
#include "platform/CommandLine.h"
#include "tools/author/AuthorMessages.h"
#include "tools/author/Documents.h"
#include "tools/author/FontAtlas.h"
#include "tools/author/Image.h"
#include "tools/author/Mp3Writer.h"
#include "tools/author/ShowDescription.h"
#include "tools/author/Soundtrack.h"
#include "tools/author/Style.h"

namespace {

// Writes in binary mode, so bytes are not translated, and truncates any existing file. The stream
// is checked only after close(), so a failure while writing or while flushing at close both give
// false after the CannotWriteFile line.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        Log(AuthorMessages::CannotWriteFile, path.string().c_str());
        return false;
    }
    return true;
}

// The font atlas is built once and shared, with the noise image, by every document through Assets.
// A font that cannot be read stops before any file is written. Documents are written in kDocuments
// order and the first failed write ends the run, leaving earlier files in place. The timeline file
// is written last.
bool WriteDocuments(const std::filesystem::path& dir) {
    const author::FontAtlas font(VYN_AUTHOR_FONT, author::kFontCharacters, author::kFontPixelSize, author::kFontSpread,
                                 author::kFontAtlasSize);
    if (!font.Valid()) {
        Log(AuthorMessages::NoFontAtlas, VYN_AUTHOR_FONT);
        return false;
    }
    const author::Image noise = author::MakeNoiseImage(256, 1337);
    const author::Assets assets{font, noise};
    for (const author::NamedDocument& d : author::kDocuments)
        if (!WriteFile(dir / d.fileName, d.build(assets).ToJson()))
            return false;
    return WriteFile(dir / author::show::kTimelineFile, author::show::TimelineJson());
}

bool WriteMusic(const std::filesystem::path& dir) {
    // The whole soundtrack is synthesized in memory first; nothing is written when encoding fails.
    const std::vector<float> pcm = author::SynthesizeSoundtrack();
    std::string mp3;
    if (!author::EncodeMp3(pcm, author::kSampleRate, mp3)) {
        Log(AuthorMessages::Mp3EncodingFailed);
        return false;
    }
    return WriteFile(dir / author::show::kSoundtrackFile, mp3);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterStderrLogListener();
    CLI::App app("Writes the show's data: the seven documents (.vyn) and the soundtrack (013b.mp3), the same\n"
                 "bytes on every run.",
                 "vyn-author");
    CommandLine::Prepare(app);
    app.footer("Exit status: 0 written; 2 a file could not be written; 3 unusable command line.");
    std::string dirArg;
    bool documents = false;
    bool music = false;
    app.add_flag("--documents", documents, "write the documents (with neither flag: both)");
    app.add_flag("--music", music, "write the soundtrack");
    app.add_option("DIR", dirArg, "the folder to write into (made when missing)")->required();
    // A value of zero or more is the status to exit with at once, for example after --help or an
    // unusable command line; a negative value means go on.
    const int early = CommandLine::Read(app, argc, argv);
    if (early >= 0)
        return early;
    // With neither flag, both are written, so "vyn-author DIR" writes everything.
    if (!documents && !music)
        documents = music = true;

    const std::filesystem::path dir(dirArg);
    std::error_code ec;
    // create_directories also makes missing parent folders and accepts an existing one. This
    // overload reports failure through ec instead of throwing.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log(AuthorMessages::CannotCreateFolder, dirArg.c_str());
        return ExitFailed;
    }
    // Documents are written first, and a failure there ends the run before the music.
    if (documents && !WriteDocuments(dir))
        return ExitFailed;
    if (music && !WriteMusic(dir))
        return ExitFailed;
    return ExitOk;
}
