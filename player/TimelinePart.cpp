#include "player/TimelinePart.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/TimeNode.h"
#include "player/ShowPicture.h"
#include "player/Timeline.h"
#include "render/SceneNode.h"

#include <unordered_set>
#include <utility>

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
    partClocks = PartClocksOf(*loaded);
    return true;
}

void TimelinePart::Render(float localTime, const vec2& viewport) {
    if (clearDepth)
        Device->Clear(false, true, 0);
    for (TimeNode* clock : partClocks)
        clock->OnTime(localTime);
    // Read now: the window may be shared and changed.
    const float length = window->y - window->x;
    for (const std::unique_ptr<TrackWriter>& track : tracks)
        track->Write(localTime, length);
    scene->Render(viewport, localTime);
}

namespace {

// The size the camera is told: the picture is not looked at, any shape
// will do.
const vec2 WarmUpViewport(static_cast<float>(ShowWidth), static_cast<float>(ShowHeight));  // pixels

using InstanceValue = std::pair<StaticValueNode<NodeTypes::Float>*, float>;

// Gives every drawable under `slot` at least one instance, keeping each
// value it changed in `raised`, so that a warm-up draws them all. A count
// computed by a node (not a value the document or a track holds) is left
// alone.
void RaiseInstances(TypedSlot<NodeTypes::Drawable, Drawable>& slot, std::unordered_set<Drawable*>& seen,
                    std::vector<InstanceValue>& raised) {
    std::vector<TypedSlot<NodeTypes::Drawable, Drawable>*> pending{&slot};
    while (!pending.empty()) {
        TypedSlot<NodeTypes::Drawable, Drawable>* next = pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < next->GetConnections().size(); ++i) {
            Drawable* drawable = next->GetSourceAt(i);
            if (drawable == nullptr || !seen.insert(drawable).second)
                continue;
            auto* count = dynamic_cast<StaticValueNode<NodeTypes::Float>*>(drawable->GetInstancesSlot().GetValueNode());
            if (count != nullptr && Drawable::InstanceCount(count->GetValue()) < 1) {
                raised.emplace_back(count, count->GetValue());
                count->SetValue(1.0f);
            }
            pending.push_back(&drawable->GetChildrenSlot());
        }
    }
}

}  // namespace

void TimelinePart::WarmUp() {
    if (scene == nullptr)
        return;
    std::unordered_set<Drawable*> seen;
    std::vector<InstanceValue> raised;
    RaiseInstances(scene->GetDrawablesSlot(), seen, raised);
    // One pixel is all the driver needs to build what a draw of each pass
    // needs, and it leaves the rest of the framebuffer untouched.
    Device->SetScissor(true, 0, 0, 1, 1);
    scene->Render(WarmUpViewport, 0.0f);
    Device->SetScissor(false, 0, 0, 0, 0);
    for (const auto& [count, value] : raised)
        count->SetValue(value);
    // The driver defers its work; done now, it is not charged to the first
    // frame.
    Device->Finish();
}
