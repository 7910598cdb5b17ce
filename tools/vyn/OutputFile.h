#pragma once
// A file written by a command, every write and the close checked, so that a
// full disk, a closed pipe or a vanished folder is a failure that names the
// file, never a cut file reported as done.
//
// What this does NOT do: write through a buffer of its own (each Write is
// one or more write calls), sync to the disk, or remove a file it failed
// to finish.

#include <cstddef>
#include <memory>
#include <string>

class OutputFile {
public:
    // Creates or truncates the file. Null, after one error line naming the
    // file and the reason, when it cannot be opened for writing.
    static std::unique_ptr<OutputFile> Create(const std::string& path);
    // Closes the file if Close was not called; a failure there is not reported.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, after one error line, when not every byte was written.
    bool Write(const void* bytes, std::size_t size);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // False, after one error line, when the close reports an error (some
    // file systems report a full disk only there).
    bool Close();

    const std::string& Path() const { return path; }

private:
    OutputFile(std::string name, int descriptor) : path(std::move(name)), fd(descriptor) {}

    std::string path;
    int fd;  // -1 once closed
};

// The whole file in one go: Create, Write, Close. False after one error line.
bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size);
