#pragma once
// The list of golden frames in frames.txt.

#include <filesystem>
#include <string>
#include <vector>

struct GoldenFrame {
    std::string name;   // the PNG is NAME.png beside the list
    float time = 0.0f;  // seconds
};

// The frames listed in the file; empty when it cannot be read.
std::vector<GoldenFrame> ReadGoldenFrames(const std::filesystem::path& list);
