#include "player/TimelinePart.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "player/Show.h"
#include "player/Timeline.h"
#include "render/SceneNode.h"

TimelinePart::TimelinePart(const TimelineRow& row, PartWindow partWindow)
    : name(row.name), window(std::move(partWindow)), clearDepth(row.clearDepth) {}

bool TimelinePart::Bind(const TimelineRow& row) {
    Document* loaded = GetDocument();
    if (loaded == nullptr) {
        RecordMissing("no document");
        return false;
    }
    scene = dynamic_cast<SceneNode*>(FindNode("scene"));
    if (scene == nullptr) {
        RecordMissing(FindNode("scene") == nullptr
                          ? "no node \"scene\" in " + DocumentName()
                          : "node \"scene\" in " + DocumentName() + " is not a \"Scene\" node");
        return false;
    }
    for (const TimelineTrack& track : row.tracks) {
        std::string absent;
        std::unique_ptr<TrackWriter> writer = TrackWriter::Bind(track, *loaded, DocumentName(), absent);
        if (writer == nullptr) {
            RecordMissing(absent);
            return false;
        }
        tracks.push_back(std::move(writer));
    }
    return true;
}

void TimelinePart::Render(float localTime) {
    if (clearDepth)
        Device->Clear(false, true, 0);
    // Read now: the window may be shared and changed.
    const float length = window->y - window->x;
    for (const std::unique_ptr<TrackWriter>& track : tracks)
        track->Write(localTime, length);
    scene->Render(ViewportSize);
}
