// The timeline reader, then what the player does with each row it can show:
// its tracks bound to a small document (a float node, a stub's parameter, a
// drawable's instances and a component of its vec3 slot) and evaluated and
// written across the window and beyond it; vec4 components and whole vectors
// too, keys placed by rows and beats, every interpolation. Whatever the input:
// no crash, no hang, every log line valid UTF-8, the budgets held, no track
// value is NaN (keys and ramps are finite, so nothing they give may be), a
// ramp stays between its ends across its window, and a segment of any kind
// but hermite stays between its two keys.

#include "FuzzLog.h"

#include "document/DeserializeDocument.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "nodes/Document.h"
#include "player/Timeline.h"
#include "player/TrackCurve.h"
#include "player/TrackWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

const char* const Nodes = R"({"nodes": [
  {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
  {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7, 8, 9]}},
  {"node": "Float", "id": 3, "name": "a", "value": 1},
  {"node": "Stub", "id": 4, "name": "s", "source": ":name \"s\"\n:param float Ratio\n:returns float\nSHADER {\n  return Ratio;\n}\n"},
  {"node": "Vec3", "id": 5, "name": "v", "value": {"x": 1, "y": 2, "z": 3}},
  {"node": "Drawable", "id": 6, "name": "d", "slots": {"Move": {"default": {"x": 0, "y": 0, "z": 0}, "id": 5}}},
  {"node": "Camera", "id": 7, "name": "c"},
  {"node": "Vec4", "id": 8, "name": "w", "value": {"x": 1, "y": 2, "z": 3, "w": 4}},
  {"node": "Stub", "id": 9, "name": "t", "source": ":name \"t\"\n:param vec4 Tint\n:returns vec4\nSHADER {\n  return Tint;\n}\n"}
]})";

// Between the values of q and r, the keys of one segment, at its middle.
void ExpectWithinSegment(TrackCurve& curve, const TimelineKey& q, const TimelineKey& r, int width, float length) {
    if (q.interpolation == Interpolation::Hermite)
        return;
    const float middle = q.time + (r.time - q.time) / 2.0f;
    if (!(middle > q.time && middle < r.time))
        return;
    for (int c = 0; c < width; ++c) {
        const float value = curve.Evaluate(middle, length, c);
        FUZZ_EXPECT(value >= std::min(q.Component(c), r.Component(c)) && value <= std::max(q.Component(c), r.Component(c)));
    }
}

Document* TheDocument() {
    static std::unique_ptr<Document> document(DeserializeDocument(Nodes, std::char_traits<char>::length(Nodes)));
    return document.get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static DrawingNull device;
    static ResourceManager resources;
    Device = &device;
    Resources = &resources;
    CheckLogLines();
    if (TheDocument() == nullptr)
        FuzzFailed("the harness's document loads", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // terminated, as a file read gives it
    const std::optional<Timeline> timeline = ParseTimeline(text.c_str(), "t.json");
    if (!timeline)
        return 0;
    FUZZ_EXPECT(timeline->length > 0.0f && timeline->length <= TimelineBudget::MaxLength);
    FUZZ_EXPECT(timeline->parts.size() <= TimelineBudget::MaxParts);
    FUZZ_EXPECT(timeline->sections.size() <= TimelineBudget::MaxSections);
    for (const TimelineRow& row : timeline->parts) {
        FUZZ_EXPECT(!row.name.empty());
        FUZZ_EXPECT(row.tracks.size() <= TimelineBudget::MaxTracks);
        std::size_t keys = 0;
        for (const TimelineTrack& track : row.tracks)
            keys += track.keys.size();
        FUZZ_EXPECT(keys <= TimelineBudget::MaxKeys);
        if (!TimelineRowProblem(row).empty())
            continue;
        const float length = row.window.y - row.window.x;
        for (const TimelineTrack& track : row.tracks) {
            std::string missing;
            std::unique_ptr<TrackWriter> writer = TrackWriter::Bind(track, *TheDocument(), "d.vyn", missing);
            FUZZ_EXPECT((writer == nullptr) != missing.empty());
            TrackCurve curve(track);
            FUZZ_EXPECT(curve.Width() == track.width && (track.width == 1 || track.width == 3 || track.width == 4));
            for (std::size_t k = 0; k + 1 < track.keys.size() && k < 64; ++k)
                ExpectWithinSegment(curve, track.keys[k], track.keys[k + 1], track.width, length);
            for (float step : {-1.0f, 0.0f, 0.125f, 0.5f, 0.875f, 0.999f, 1.0f, 2.0f}) {
                const float local = step * length;
                const float value = curve.Evaluate(local, length);
                FUZZ_EXPECT(!std::isnan(value));
                FUZZ_EXPECT(!std::isnan(curve.Evaluate(local, length, track.width - 1)));
                if (track.ramp && step >= 0.0f && step <= 1.0f && std::isfinite(local)) {
                    const float low = std::min(track.rampFrom, track.rampTo);
                    const float high = std::max(track.rampFrom, track.rampTo);
                    const float slack = std::max(std::fabs(low), std::fabs(high)) * 1e-5f + 1e-30f;
                    FUZZ_EXPECT(value >= low - slack && value <= high + slack);
                }
                if (writer != nullptr) {
                    FUZZ_EXPECT(!std::isnan(writer->Evaluate(local, length)));
                    writer->Write(local, length);
                }
            }
        }
    }
    return 0;
}
