#include "base/FileReferences.h"

#include "base/BaseMessages.h"
#include "base/System.h"
#include "base/Utf8.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The folder a path stands in, "" for the working directory.
fs::path FolderOf(std::string_view path) { return fs::path(std::string(path)).parent_path(); }

// True when path stays inside root once both are followed through links.
bool StaysInside(const fs::path& root, const fs::path& path) {
    std::error_code error;
    const fs::path realRoot = fs::weakly_canonical(root.empty() ? fs::path(".") : root, error);
    if (error)
        return false;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error)
        return false;
    auto [rootEnd, pathAt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    return rootEnd == realRoot.end();
}

}  // namespace

FileReferences::FileReferences(std::string path) : documentPath(std::move(path)) {}

std::string FileReferences::PathOf(std::string_view reference, std::string_view from, std::string& why) const {
    if (documentPath.empty()) {
        why = "the document was loaded from text, with no folder to find files in";
        return {};
    }
    if (reference.empty()) {
        why = "is empty";
        return {};
    }
    if (reference.find('\0') != std::string_view::npos) {
        why = "has a NUL byte";
        return {};
    }
    if (reference.front() == '/') {
        why = "is an absolute path";
        return {};
    }
    const fs::path root = FolderOf(documentPath);
    // The folder of `from`, within root: from is always a path made here.
    fs::path base;
    if (!from.empty()) {
        const fs::path fromPath{std::string(from)};
        base = (root.empty() ? fromPath : fromPath.lexically_relative(root)).parent_path();
    }
    const fs::path inside = (base / std::string(reference)).lexically_normal();
    if (inside.empty() || *inside.begin() == ".." || inside == ".") {
        why = "climbs out of the document's folder";
        return {};
    }
    return (root / inside).string();
}

std::optional<ReferencedFile> FileReferences::Read(std::string_view reference, std::string_view from,
                                                   std::string& why) {
    const std::string path = PathOf(reference, from, why);
    if (path.empty())
        return std::nullopt;
    if (std::find(asked.begin(), asked.end(), path) == asked.end())
        asked.push_back(path);
    if (!StaysInside(FolderOf(documentPath), path)) {
        why = "leads out of the document's folder through a link";
        return std::nullopt;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        why = "does not exist";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "is not a regular file";
        return std::nullopt;
    }
    // Opened as every file from outside input is, should the name have become
    // a named pipe or a device since: the refusal is the caller's one line.
    std::size_t size = 0;
    std::string problem;
    std::unique_ptr<char[]> bytes(System::ReadFile(WidenPath(path).c_str(), &size, MaxFileBytes, &problem));
    if (bytes == nullptr) {
        why = "cannot be read (" + problem + ")";
        return std::nullopt;
    }
    Log(BaseMessages::ReadingFileDone, PrintablePath(WidenPath(path).c_str()).c_str());
    return ReferencedFile{path, std::string(bytes.get(), size)};
}
