/*
 * Makes a uniquely named folder under the temporary directory with mkdtemp and keeps its path.
 * Write puts files into it for a test, and the destructor removes the whole tree.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

ScratchFolder::ScratchFolder(const std::string& label) {
    const std::string pattern = (std::filesystem::temp_directory_path() / ("vyn-" + label + "-XXXXXX")).string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable NUL-terminated copy
    // rather than the string's own buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Without its folder a test would write wherever it runs: it stops here.
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder " + pattern);
    path = name.data();
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

std::filesystem::path ScratchFolder::Write(const std::filesystem::path& name, const std::string& bytes) const {
    const std::filesystem::path file = path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The check comes after close, so a failed flush also counts. The failure is recorded without
    // ending the test, and the path is returned anyway.
    if (!out)
        ADD_FAILURE() << "cannot write " << file;
    return file;
}
