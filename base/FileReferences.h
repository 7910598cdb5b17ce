#pragma once
// FileReferences: the files one document names ("stubs/tunnel.glsl",
// "images/logo.png"), resolved against the document's own folder and read
// whole. A reference is outside input that picks a path, so it is refused
// when it is empty, absolute, climbs out of the document's folder tree (by
// ".." or through a link), or names anything but an existing regular file;
// a document with no file (a text loaded on its own) refuses every
// reference.
//
// Paths are given as the user would open them: the document's path as
// given, its folder joined with the reference and made plain
// ("data/stubs/tunnel.glsl" for "stubs/../stubs/tunnel.glsl" in
// "data/julia.vyn").
//
// A file is read as every file from outside input is (System::ReadFile): a
// regular file of at most MaxFileBytes, opened without waiting.
//
// What this does NOT do: log a refusal (the caller names the document and
// the node; a file read is logged as ReadFile logs it), or keep the files
// after handing them out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ReferencedFile {
    std::string path;   // as the user opens it
    std::string bytes;  // the whole file
};

class FileReferences {
public:
    // Larger files are refused unread: an image or a mesh a frame can use is
    // far smaller.
    static constexpr std::int64_t MaxFileBytes = std::int64_t{256} << 20;  // bytes

    // documentPath: the document's file as the user opens it, or "" for a
    // text without a file.
    explicit FileReferences(std::string documentPath);

    const std::string& DocumentPath() const { return documentPath; }

    // Reads the file that reference names, relative to the folder of `from`
    // (a path this handed out before, e.g. a glTF file naming its buffers),
    // or to the document's folder when from is empty. When refused: nullopt,
    // and why says so in a few words ("is an absolute path").
    std::optional<ReferencedFile> Read(std::string_view reference, std::string_view from, std::string& why);

    // The path a reference stands for, as Read would open it, checked only
    // by its text; "" when refused by the text alone.
    std::string PathOf(std::string_view reference, std::string_view from, std::string& why) const;

    // Every path read or looked for, refused ones with a path included, in
    // the order first asked (what a watcher follows).
    const std::vector<std::string>& Asked() const { return asked; }

private:
    std::string documentPath;
    std::vector<std::string> asked;
};
