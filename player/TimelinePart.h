#pragma once
// A part of the show made from one row of the timeline and its document:
// while its window is open it writes its tracks in the row's order at its
// local time, clears depth if the row asks for it, and renders the
// document's "scene" at that time (what gTime reads). Time nodes of the
// document that follow the part's clock get the local time first.
//
// Several parts may share one window object (a row whose window names an
// earlier part): a change to it moves both, and a ramp spans the window as it
// is when the part renders.

#include "player/Demopart.h"
#include "player/TrackWriter.h"

#include <memory>
#include <string>
#include <vector>

struct TimelineRow;
class TimeNode;

using PartWindow = std::shared_ptr<vec2>;  // [start, end) show seconds

class TimelinePart : public Demopart {
public:
    TimelinePart(const TimelineRow& row, PartWindow window);

    vec2 GetTimeRange() override { return *window; }
    void Render(float localTime, const vec2& viewport) override;

    // Finds the scene and binds every track in the loaded document; false,
    // with Missing() saying why, when something is absent.
    bool Bind(const TimelineRow& row);

    // Draws every drawable of the scene once, with at least one instance,
    // into one pixel (the lower left) of the framebuffer bound now, and waits
    // for the driver: it compiles a program for the kind of framebuffer it
    // draws into on the program's first draw, which on a software renderer
    // costs more than a frame. Nothing the show reads is changed: the tracks
    // are not written, the time is not broadcast, and an "Instances" value
    // raised for this draw is put back.
    void WarmUp();

    // The value of the row's track `index` at a local time, from the curve
    // the part writes with: for tools that draw the curves every frame.
    float EvaluateTrack(std::size_t index, float localTime, int component = 0) {
        return tracks[index]->Evaluate(localTime, window->y - window->x, component);
    }
    // New keys for the row's track `index` (the same node and value), seen
    // from the next frame on: for editors. Allocates.
    void RebuildTrack(std::size_t index, const TimelineTrack& track) { tracks[index]->Rebuild(track); }
    std::size_t TrackCount() const { return tracks.size(); }
    int TrackWidth(std::size_t index) const { return tracks[index]->Width(); }

    const std::string& GetName() const { return name; }
    const PartWindow& GetWindow() const { return window; }

private:
    std::string name;
    PartWindow window;
    bool clearDepth = false;
    SceneNode* scene = nullptr;
    std::vector<std::unique_ptr<TrackWriter>> tracks;
    std::vector<TimeNode*> partClocks;
};
