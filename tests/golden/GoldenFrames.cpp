#include "GoldenFrames.h"

#include <fstream>
#include <sstream>

std::vector<GoldenFrame> ReadGoldenFrames(const std::filesystem::path& list) {
    std::vector<GoldenFrame> frames;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        GoldenFrame frame;
        double seconds = 0.0;
        if (words >> frame.name >> seconds) {
            // As vyn capture makes the time of a frame: a double, then a float.
            frame.time = static_cast<float>(seconds);
            frames.push_back(frame);
        }
    }
    return frames;
}
