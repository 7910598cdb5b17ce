// Where the live overlay's panels first appear: inside the window at any
// size the session may have, none over another.

#include "tools/live/Overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

bool Overlap(const OverlayPanel& a, const OverlayPanel& b) {
    // The comparisons are strict, so panels that only share an edge do not count as overlapping.
    // For example, a at x 0 with width 100 and b at x 100 gives 100 < 100, false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(OverlayLayout, EveryPanelLiesInsideTheWindowAndNoneCoversAnother) {
    // The sizes include a very small window, 320x180, and one taller than it is wide, 800x1000.
    for (auto [width, height] : {std::pair{640.0f, 360.0f}, std::pair{1280.0f, 720.0f}, std::pair{1920.0f, 1080.0f},
                                 std::pair{320.0f, 180.0f}, std::pair{800.0f, 1000.0f}}) {
        const OverlayLayout layout = LayOutOverlay(width, height);
        const std::vector<std::pair<std::string, OverlayPanel>> panels = {{"timeline", layout.timeline},
                                                                          {"parts", layout.parts},
                                                                          {"frame times", layout.frameTimes},
                                                                          {"log", layout.log}};
        for (std::size_t i = 0; i < panels.size(); ++i) {
            const auto& [name, panel] = panels[i];
            const std::string where = name + " at " + std::to_string(width) + "x" + std::to_string(height);
            EXPECT_GT(panel.width, 0.0f) << where;
            EXPECT_GT(panel.height, 0.0f) << where;
            EXPECT_GE(panel.x, 0.0f) << where;
            EXPECT_GE(panel.y, 0.0f) << where;
            EXPECT_LE(panel.x + panel.width, width) << where;
            EXPECT_LE(panel.y + panel.height, height) << where;
            // Each pair is checked once, since j starts after i.
            for (std::size_t j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(Overlap(panel, panels[j].second)) << where << " covers " << panels[j].first;
        }
    }
}

}  // namespace
