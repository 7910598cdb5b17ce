#pragma once
// A file written by a command, every write and the close checked, so that a
// full disk, a closed pipe or a vanished folder is a failure that names the
// file, never a cut file reported as done.
//
// A file is written aside, under a hidden name in the same folder, and
// moved into place only when it is complete (Close): a run that fails or is
// stopped never leaves a cut file behind, and never damages or removes the
// file that was there before; the file aside is removed. What was there is
// replaced only as the command allows (Existing). A named pipe or a device
// (/dev/null, /dev/stdout) is written in place, never waiting for a reader.
//
// What this does NOT do: write through a buffer of its own (each Write is
// one or more write calls), or sync to the disk.

#include <cstddef>
#include <memory>
#include <string>

class OutputFile {
public:
    // What may become of a regular file already at the path.
    enum class Existing {
        Refuse,          // keep it: the command fails (without --force)
        Replace,         // replace it (--force)
        ReplacePicture,  // replace it when it is a PNG or JPEG picture, the kinds the command writes
    };

    // "-" is standard output, written in place (closed here only in the
    // copy this file writes through). Null, after one error line naming the
    // file and the reason, when it cannot be opened for writing or is there
    // and may not be replaced.
    static std::unique_ptr<OutputFile> Create(const std::string& path, Existing existing);
    // Removes the file aside if Close was not called.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, after one error line, when not every byte was written.
    bool Write(const void* bytes, std::size_t size);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Closes the file and moves it into place. False, after one error line,
    // when the close reports an error (some file systems report a full disk
    // only there) or the move fails; the file aside is then removed.
    bool Close();

    const std::string& Path() const { return path; }

private:
    OutputFile(std::string name, std::string aside, int descriptor, Existing mode)
        : path(std::move(name)), partial(std::move(aside)), fd(descriptor), existing(mode) {}

    std::string path;
    std::string partial;  // the file aside; empty when written in place
    int fd;               // -1 once closed
    Existing existing;
};

// A hidden name in the folder of path for a file written aside, unique to
// this process and call, keeping path's extension (a program that picks a
// format by it, ffmpeg, still sees it).
std::string NameAside(const std::string& path);

// Moves the file written aside to path, replacing a file there only when
// replace is true. False, after one error line, when it cannot; the file
// aside is then removed.
bool MoveIntoPlace(const std::string& aside, const std::string& path, bool replace);

// The whole file in one go: Create, Write, Close. False after one error line.
bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size, OutputFile::Existing existing);

// What an output path names in messages: "standard output" for "-", else the
// path, its bytes that are not UTF-8 escaped.
std::string OutputName(const std::string& path);
