#pragma once
// A new empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes. Each one gets a name
// of its own (mkdtemp), so tests running in parallel, or two folders in one
// test, never share a folder.

#include <filesystem>
#include <string>

class ScratchFolder {
public:
    // The folder is named "vyn-" + label + "-" and six random characters.
    explicit ScratchFolder(const std::string& label);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    operator const std::filesystem::path&() const { return path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path / name; }

    // Writes the bytes into the file of that name in the folder (replacing
    // what it held) and returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& name, const std::string& bytes) const;

private:
    std::filesystem::path path;
};
