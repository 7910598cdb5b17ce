// A part's own time: gTime reads the part's local time, and so does a Time
// node that follows the part's clock, while one that follows the show's
// reads the show time. Read back from the driver: one colour channel each.

#include "ShowFixture.h"

#include "LogCapture.h"
#include "base/Utf8.h"
#include "nodes/NodesMessages.h"
#include "player/Demoparts.h"
#include "player/Timeline.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// One triangle over the whole target; red is gTime / 10, green the part's
// clock / 10, blue the show's clock / 100.
const char* const ClockDocument = R"({"nodes": [
  {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
  {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7, 8, 9, 10, 11, 12]}},
  {"node": "Static Mesh", "id": 3, "format": 1, "vertexcount": 3, "vertices": [-1, -1, 0,  3, -1, 0,  -1, 3, 0]},
  {"node": "Stub", "id": 4, "source": ":name \"v\"\n:input vec3 aPosition\nSHADER {\n  gl_Position = vec4(aPosition, 1.0);\n}\n"},
  {"node": "Stub", "id": 5, "source": ":name \"f\"\n:param float part\n:param float show\n:global float gTime\n:output vec4 fragColor\nSHADER {\n  fragColor = vec4(gTime / 10.0, part / 10.0, show / 100.0, 1.0);\n}\n",
   "slots": {"part": {"default": 0, "id": 11}, "show": {"default": 0, "id": 12}}},
  {"node": "Pass", "id": 6, "slots": {"Vertex shader": 4, "Fragment shader": 5}},
  {"node": "Material", "id": 7, "slots": {"Solid Pass": 6}},
  {"node": "Drawable", "id": 8, "slots": {"Mesh": 3, "Material": 7}},
  {"node": "Camera", "id": 9},
  {"node": "Scene", "id": 10, "name": "scene", "slots": {"Drawables": [8], "Camera": 9}},
  {"node": "Time", "id": 11, "clock": "part"},
  {"node": "Time", "id": 12}
]})";

// The document as the one part of a show, in a folder of its own.
class ClockShow {
public:
    explicit ClockShow(const std::string& document)
        : dir(fs::temp_directory_path() / ("vyn-part-time-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "clock.vyn") << document;
        std::ofstream(dir / TimelineFileName) << R"({"version": 1, "soundtrack": "none.mp3", "length": 100,
                  "parts": [{"name": "clock", "document": "clock.vyn", "window": [60, 70]}]})";
    }
    ~ClockShow() { fs::remove_all(dir); }

    OwnedParts Parts() const {
        const std::wstring path = WidenPath(dir.string());
        const std::optional<Timeline> timeline = ReadTimeline(JoinPath(path, TimelineFileName));
        EXPECT_TRUE(timeline.has_value());
        return OwnedParts(timeline ? CreateDemoparts(*timeline, path) : PartList{});
    }

private:
    fs::path dir;
};

using PartTime = ShowFixture;

}  // namespace

TEST_F(PartTime, GTimeAndPartClocksReadTheLocalTimeAndShowClocksTheShowTime) {
    const ClockShow show(ClockDocument);
    const OwnedParts parts = show.Parts();
    ASSERT_EQ(parts.list.size(), 1u);
    for (const float t : {60.0f, 65.0f, 69.0f}) {
        RenderShowFrame(parts.list, t, View());
        const Picture picture = Read();
        const float local = t - 60.0f;
        const std::size_t middle = (static_cast<std::size_t>(Height / 2) * Width + Width / 2) * 3;
        EXPECT_NEAR(picture[middle], std::lround(local / 10.0f * 255.0f), 1) << "gTime at " << t;
        EXPECT_NEAR(picture[middle + 1], std::lround(local / 10.0f * 255.0f), 1) << "part clock at " << t;
        EXPECT_NEAR(picture[middle + 2], std::lround(t / 100.0f * 255.0f), 1) << "show clock at " << t;
    }
}

TEST_F(PartTime, AnUnknownClockRefusesTheDocumentNamingTheNode) {
    std::string document = ClockDocument;
    document.replace(document.find("\"clock\": \"part\""), 15, "\"clock\": \"Part\"");
    const ClockShow show(document);
    LogCapture log;
    EXPECT_TRUE(show.Parts().list.empty());
    EXPECT_TRUE(log.Has(MessageLine(NodesMessages::UnknownTimeClock, 11, "Part")));
}
