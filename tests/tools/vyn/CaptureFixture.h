#pragma once
// `vyn capture` on the build's data, run as a process in a scratch folder of
// its own.

#include "ScratchFolder.h"
#include "VynProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class VynCapture : public ::testing::Test {
protected:
    using path = std::filesystem::path;

    // environment: assignments put before the program, e.g. "PATH=/none".
    ToolRun Capture(const std::string& arguments, const std::string& environment = "") {
        return RunVyn("capture --data '" + std::string(VYN_DATA_DIR) + "' " + arguments, dir, environment);
    }

    // The names in the folder, sorted.
    static std::vector<std::string> Files(const path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A path in the scratch folder, quoted for the shell.
    std::string Quoted(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

    ScratchFolder dir{"capture-test"};
};
