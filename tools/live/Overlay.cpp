/*
 * Draws the live session's ImGui overlay over the show. It shows a timeline with the soundtrack's
 * waveform, beat grid, part bars, loop and playhead; the curves of the tracks of the parts playing
 * now, with keys to edit; a frame-time graph; and the log. HandleEvent feeds each SDL event to
 * ImGui and records the mouse in OverlayState. Draw then runs one ImGui frame from an OverlayView
 * and returns what the user asked for as OverlayActions (a seek, a key edit) instead of changing
 * the timeline itself. OverlayState carries a key drag and an open key menu across frames, and
 * keeps where curves and menu items were drawn for Curve and MenuItem.
 */
#include "tools/live/Overlay.h"

#include "base/Utf8.h"
#include "player/Timeline.h"
#include "player/TimelinePart.h"
#include "tools/live/FrameTimes.h"
#include "tools/live/LiveLog.h"
#include "tools/live/LiveMessages.h"
#include "tools/live/LiveParts.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Curves beyond the 64th in a frame are still drawn but not kept, so Curve returns nothing for
// them.
constexpr int MaxCurvesKept = 64;     // curves whose places tests may ask for
// Indexes of menuItems: 0 is the delete item, and 1 onward are the interpolation items in the
// order of AllInterpolations.
constexpr int KeyMenuItems = 1 + 6;  // delete, and each interpolation

// Lives across frames inside Overlay. HandleEvent writes the mouse fields; DrawParts, DrawCurve
// and DrawKeyMenu write the rest during Draw.
struct OverlayState {
    // The mouse, from the window's events: pixels in the window.
    ImVec2 mouse{-FLT_MAX, -FLT_MAX};
    // Index 0 is left, 1 is right and 2 is middle, as Button in HandleEvent maps them.
    bool down[3] = {false, false, false};
    // Set by any button-down event and cleared by Draw after use, so a press and release within
    // one frame still count.
    bool pressed[3] = {false, false, false};  // pressed since the last frame, held or not

    // A key being dragged.
    bool dragging = false;
    // False until the drag sends its first edit. It becomes KeyEdit's third value: false for the
    // first edit of a drag, true for the later ones.
    bool dragMoved = false;
    TrackIndex dragTrack;
    int dragComponent = 0;
    std::size_t dragKey = 0;
    // Freezing the range keeps the vertical scale fixed, so the curve does not rescale under the
    // mouse as the dragged value changes it.
    float dragLow = 0.0f, dragHigh = 0.0f;  // the value range when the drag began, kept while it lasts

    // The key whose menu is open.
    TrackIndex menuTrack;
    std::size_t menuKey = 0;

    // curveIds[i] says which track and component curves[i] was drawn for; both are refilled each
    // Draw.
    std::pair<TrackIndex, int> curveIds[MaxCurvesKept];
    OverlayCurve curves[MaxCurvesKept];
    int curveCount = 0;
    // Centres of the menu items in screen pixels, from the last Draw.
    ImVec2 menuItems[KeyMenuItems];
    // True only when the popup was drawn in the last Draw.
    bool menuShown = false;
};

namespace {

// Spaced evenly from 0 to the part's span, both ends included.
constexpr int CurvePoints = 96;  // samples of a track's curve
// Added to a curve's label only for tracks wider than one component.
const char* const ComponentSuffix[] = {"[x]", "[y]", "[z]", "[w]"};
const ImVec4 ErrorColour(1.0f, 0.35f, 0.3f, 1.0f);
const ImVec4 WarningColour(1.0f, 0.85f, 0.3f, 1.0f);

// A name from the timeline as the overlay shows it: escaped, and short
// enough that drawing it every frame costs nothing to speak of.
std::string Shown(const std::string& name) { return Printable(Shortened(name, 64)); }

// Cycles through seven colours, so part 7 gets the same colour as part 0.
ImU32 PartColour(int i) {
    static const ImU32 colours[] = {IM_COL32(86, 156, 214, 220),  IM_COL32(214, 157, 86, 220),
                                    IM_COL32(120, 200, 120, 220), IM_COL32(200, 110, 190, 220),
                                    IM_COL32(220, 210, 100, 220), IM_COL32(110, 200, 200, 220),
                                    IM_COL32(230, 120, 120, 220)};
    return colours[i % static_cast<int>(std::size(colours))];
}

// The soundtrack under the part bars: one line a pixel column, as high as
// the loudest sample of the stretch of music under it.
void DrawWaveform(const OverlayView& view, ImDrawList* draw, float left, float width, float top, float height) {
    // Column x covers show seconds length·x/columns up to length·(x+1)/columns, turned into peak
    // indexes by ×size/waveformSeconds. Example: a 120 s show, 600 columns and 4096 peaks over 240
    // s of music. Column 10 covers 2.0–2.2 s, which is indexes 34.13–37.55, so peaks 34 to 37 are
    // read. Columns past the end of the music read nothing.
    if (view.waveform == nullptr || view.waveform->empty() || !(view.waveformSeconds > 0.0) || !(view.length > 0.0))
        return;
    const std::vector<float>& peaks = *view.waveform;
    const float middle = top + height / 2.0f;
    const int columns = static_cast<int>(width);
    for (int x = 0; x < columns; ++x) {
        // The peaks of the seconds this column covers.
        const double from = view.length * x / columns / view.waveformSeconds * static_cast<double>(peaks.size());
        const double to = view.length * (x + 1) / columns / view.waveformSeconds * static_cast<double>(peaks.size());
        float peak = 0.0f;
        for (auto i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(std::ceil(to)) && i < peaks.size(); ++i)
            peak = std::max(peak, peaks[i]);
        // Silent columns, and columns past the music, draw no line.
        if (peak <= 0.0f)
            continue;
        // A peak of 1 reaches from the middle to the top and bottom of the band.
        const float half = peak * height / 2.0f;
        draw->AddLine(ImVec2(left + x + 0.5f, middle - half), ImVec2(left + x + 0.5f, middle + half),
                      IM_COL32(90, 110, 140, 110));
    }
}

// The beat grid of a timeline with "bpm": a line each bar (4 beats), and
// each beat when beats are at least 4 pixels apart.
template <typename XOf>
void DrawBeatGrid(const OverlayView& view, ImDrawList* draw, const XOf& xOf, float top, float height) {
    const Timeline& timeline = view.parts->GetTimeline();
    // bpm is used only when HasBeat is true.
    if (!timeline.HasBeat() || !(view.length > 0.0))
        return;
    // Example: 120 bpm gives a 0.5 s beat and a 2 s bar.
    const double beat = 60.0 / timeline.bpm;  // seconds
    // Spacing is measured in pixels through xOf. A 180 s show over 570 px at 120 bpm puts beats
    // 1.6 px apart, so none are drawn, and bars 6.3 px apart, so bars are drawn.
    const bool beats = xOf(beat) - xOf(0.0) >= 4.0f;
    const bool bars = xOf(4.0 * beat) - xOf(0.0) >= 3.0f;
    if (!bars)
        return;
    for (long n = 0; n * beat <= view.length; ++n) {
        const bool bar = n % 4 == 0;
        if (!bar && !beats)
            continue;
        const float x = xOf(n * beat);
        draw->AddLine(ImVec2(x, top), ImVec2(x, top + height), bar ? IM_COL32(255, 255, 255, 55) : IM_COL32(255, 255, 255, 22));
    }
}

// The panel's first place and size, from the window's size now.
void PlaceNext(OverlayPanel OverlayLayout::*panel) {
    // FirstUseEver places a panel only when ImGui first creates it. After that, the user's moves
    // and resizes stand, and with no ini file they last for one run.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const OverlayPanel place = LayOutOverlay(display.x, display.y).*panel;
    ImGui::SetNextWindowPos(ImVec2(place.x, place.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(place.width, place.height), ImGuiCond_FirstUseEver);
}

// The timeline: one row per part, its window as a bar; the loop shaded; the
// playhead a line that follows the mouse while the button is held.
std::optional<double> DrawTimeline(const OverlayView& view) {
    // A seek is returned only while the strip is held (IsItemActive), so dragging sends a new seek
    // every frame and the show scrubs.
    std::optional<double> seek;
    PlaceNext(&OverlayLayout::timeline);
    // Begin returns false when the panel is collapsed, but ImGui still requires the matching End.
    if (!ImGui::Begin("Timeline")) {
        ImGui::End();
        return seek;
    }
    ImGui::Text("%7.3f s %s", view.time, view.paused ? "(paused)" : "");
    if (view.loopStart || view.loopEnd) {
        ImGui::SameLine();
        ImGui::Text("  loop [%s, %s]", view.loopStart ? std::to_string(*view.loopStart).c_str() : "-",
                    view.loopEnd ? std::to_string(*view.loopEnd).c_str() : "-");
    }
    const auto& slots = view.parts->Slots();
    const auto& rows = view.parts->GetTimeline().parts;
    const float rowHeight = ImGui::GetTextLineHeight() + 4.0f;
    const float nameWidth = 150.0f;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = std::max(100.0f, ImGui::GetContentRegionAvail().x);
    const float barsWidth = width - nameWidth;
    const float height = rowHeight * static_cast<float>(slots.size()) + 8.0f;
    // Example: a 100 s show with 500 px of bars puts t = 25 at 150 + 125 px right of origin; times
    // outside the show clamp to the ends.
    auto xOf = [&](double t) {
        return origin.x + nameWidth + static_cast<float>(std::clamp(t / view.length, 0.0, 1.0)) * barsWidth;
    };

    ImGui::InvisibleButton("timeline", ImVec2(width, height));
    if (ImGui::IsItemActive()) {
        // The inverse of xOf. A press over the names gives a negative time, which the clamp turns
        // into 0.
        const double t = (ImGui::GetIO().MousePos.x - origin.x - nameWidth) / barsWidth * view.length;
        seek = std::clamp(t, 0.0, view.length);
    }
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(ImVec2(origin.x + nameWidth, origin.y), ImVec2(origin.x + width, origin.y + height),
                        IM_COL32(30, 30, 34, 255));
    DrawWaveform(view, draw, origin.x + nameWidth, barsWidth, origin.y, height);
    DrawBeatGrid(view, draw, xOf, origin.y, height);
    if (view.loopStart && view.loopEnd && *view.loopEnd > *view.loopStart)
        draw->AddRectFilled(ImVec2(xOf(*view.loopStart), origin.y), ImVec2(xOf(*view.loopEnd), origin.y + height),
                            IM_COL32(255, 255, 255, 40));
    // Slot i and timeline row i are the same part. A slot without a part gets its name in red and
    // no bar.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const float y = origin.y + 4.0f + rowHeight * static_cast<float>(i);
        const TimelinePart* part = slots[i].part.get();
        draw->AddText(ImVec2(origin.x, y), part != nullptr ? IM_COL32(230, 230, 230, 255) : IM_COL32(255, 90, 80, 255),
                      Shown(rows[i].name).c_str());
        if (part == nullptr)
            continue;
        const vec2 window = *part->GetWindow();
        draw->AddRectFilled(ImVec2(xOf(window.x), y + 1.0f), ImVec2(xOf(window.y), y + rowHeight - 3.0f),
                            PartColour(static_cast<int>(i)), 3.0f);
    }
    for (const std::optional<double>& mark : {view.loopStart, view.loopEnd})
        if (mark)
            draw->AddLine(ImVec2(xOf(*mark), origin.y), ImVec2(xOf(*mark), origin.y + height),
                          IM_COL32(255, 255, 255, 160));
    const float playhead = xOf(view.time);
    draw->AddLine(ImVec2(playhead, origin.y), ImVec2(playhead, origin.y + height), IM_COL32(255, 60, 60, 255), 2.0f);
    ImGui::TextDisabled("Space pause  Left/Right 1 s (Shift 10 s)  PgUp/PgDn parts  Home  [ ] loop  \\ no loop  "
                        "F fullscreen  Tab overlay  Esc quit");
    ImGui::End();
    return seek;
}

// Pixels within which a click finds a key.
constexpr float KeyReach = 6.0f;
constexpr float CurveHeight = 56.0f;  // pixels

// A key's place in musical time follows its time when it moves.
void MoveKey(TimelineKey& key, float time, const Timeline& timeline, float windowStart) {
    key.time = time;
    const double show = static_cast<double>(time) + windowStart;
    if (key.place == KeyPlace::Row)
        key.at = show * timeline.RowsPerSecond();
    else if (key.place == KeyPlace::Beat)
        key.at = show * timeline.bpm / 60.0;
}

// One component of a track as a curve over the part's window, with its keys
// as squares to click, drag and open a menu on.
void DrawCurve(OverlayState& state, const OverlayView& view, TimelinePart& part, TrackIndex index, int component,
               OverlayActions& actions) {
    // Samples the curve to find its value range, which maps values to the vertical pixels. local
    // may fall outside 0..span; the playhead clamps it.
    const Timeline& timeline = view.parts->GetTimeline();
    const TimelineRow& row = timeline.parts[index.part];
    const TimelineTrack& track = row.tracks[index.track];
    const vec2 window = *part.GetWindow();
    const float span = window.y - window.x;
    const float local = static_cast<float>(view.time) - window.x;

    float values[CurvePoints];
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (int k = 0; k < CurvePoints; ++k) {
        values[k] = part.EvaluateTrack(index.track, span * static_cast<float>(k) / (CurvePoints - 1), component);
        low = std::min(low, values[k]);
        high = std::max(high, values[k]);
    }
    // A drag ends as the button comes up: that frame draws the curve's own range again.
    const bool dragged = state.dragging && ImGui::IsMouseDown(ImGuiMouseButton_Left) && state.dragTrack == index &&
                         state.dragComponent == component;
    if (dragged) {
        low = state.dragLow;
        high = state.dragHigh;
    } else {
        // A flat curve gets a range around its value to drag in.
        const float range = high - low;
        // Example: values from 0 to 2 get 0.3 added on each side. A flat 10 gets ±1, and a flat 0
        // gets ±0.5.
        const float pad = range > 1e-6f ? range * 0.15f : std::max(std::fabs(high) * 0.1f, 0.5f);
        low -= pad;
        high += pad;
    }

    const float now = part.EvaluateTrack(index.track, local, component);
    char label[160];
    std::snprintf(label, sizeof label, "%s%s = %.3f", Shown(track.Label()).c_str(),
                  track.width == 1 ? "" : ComponentSuffix[component], now);
    ImGui::TextUnformatted(label);
    // Gives each track and component its own ImGui id: track 2, component 1 gets 9.
    ImGui::PushID(static_cast<int>(index.track * 4 + static_cast<std::size_t>(component)));
    const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 50.0f), CurveHeight);
    ImGui::InvisibleButton("curve", size, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    // True only on the frame the press lands on the curve, so holding the button starts nothing
    // new.
    const bool leftClicked = ImGui::IsItemActivated() && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    const bool rightClicked = ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    ImGui::PopID();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    OverlayCurve curve{min.x, min.y, max.x, max.y, span, low, high};
    // Recorded before the keys are drawn, so Curve reports the same rectangle and range the keys
    // were placed by.
    if (state.curveCount < MaxCurvesKept) {
        state.curveIds[state.curveCount] = {index, component};
        state.curves[state.curveCount++] = curve;
    }

    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(24, 24, 30, 255));
    ImVec2 points[CurvePoints];
    for (int k = 0; k < CurvePoints; ++k)
        points[k] = ImVec2(min.x + (max.x - min.x) * static_cast<float>(k) / (CurvePoints - 1), curve.Y(values[k]));
    draw->AddPolyline(points, CurvePoints, IM_COL32(130, 200, 255, 255), 0, 1.5f);

    // The key nearest the mouse, within reach.
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    std::optional<std::size_t> near;
    float nearest = KeyReach;
    // Picks the key nearest the mouse by the larger of its x and y distances, within 6 px. On a
    // tie the later key wins. Keys outside the window are neither drawn nor reachable.
    for (std::size_t k = 0; k < track.keys.size(); ++k) {
        const TimelineKey& key = track.keys[k];
        if (!(key.time >= 0.0f && key.time <= span))
            continue;
        const ImVec2 at(curve.X(key.time), curve.Y(key.Component(component)));
        const bool selected = dragged && state.dragKey == k;
        draw->AddRectFilled(ImVec2(at.x - 3.0f, at.y - 3.0f), ImVec2(at.x + 3.0f, at.y + 3.0f),
                            selected ? IM_COL32(255, 220, 80, 255) : IM_COL32(240, 240, 240, 255));
        const float distance = std::max(std::fabs(mouse.x - at.x), std::fabs(mouse.y - at.y));
        if (distance <= nearest) {
            nearest = distance;
            near = k;
        }
    }
    const float playhead = curve.X(std::clamp(local, 0.0f, span));
    draw->AddLine(ImVec2(playhead, min.y), ImVec2(playhead, max.y), IM_COL32(255, 60, 60, 255));

    // TimeAt clamps to the curve's width. ValueAt maps the top edge to high and the bottom edge to
    // low.
    const auto TimeAt = [&](float x) { return std::clamp((x - min.x) / (max.x - min.x), 0.0f, 1.0f) * span; };
    const auto ValueAt = [&](float y) { return low + (max.y - y) / (max.y - min.y) * (high - low); };

    // A press on a key starts a drag with the range frozen. dragged was computed before this, so
    // the key first moves on the next frame.
    if (leftClicked && near) {
        state.dragging = true;
        state.dragMoved = false;
        state.dragTrack = index;
        state.dragComponent = component;
        state.dragKey = *near;
        state.dragLow = low;
        state.dragHigh = high;
    } else if (leftClicked) {
        // A new key on the curve, keeping its shape until it is dragged.
        KeyEdit edit{index, track.keys, false};
        TimelineKey key;
        const float time = TimeAt(mouse.x);
        MoveKey(key, time, timeline, window.x);
        key.place = KeyPlace::Time;
        for (int c = 0; c < track.width; ++c)
            key.SetComponent(c, part.EvaluateTrack(index.track, time, c));
        const auto after = std::upper_bound(edit.keys.begin(), edit.keys.end(), time,
                                            [](float t, const TimelineKey& k) { return t < k.time; });
        key.interpolation = after == edit.keys.begin() ? Interpolation::Hermite : std::prev(after)->interpolation;
        edit.keys.insert(after, key);
        actions.edit = std::move(edit);
    }
    // The index check covers a reload that shrank the track during the drag. The time is clamped
    // between the neighbours' times, so keys keep their order and may reach equal times. An edit
    // is sent only when something changed, so holding still sends nothing.
    if (dragged && ImGui::IsMouseDown(ImGuiMouseButton_Left) && state.dragKey < track.keys.size()) {
        // Within its neighbours, so that the keys keep their order.
        const std::size_t k = state.dragKey;
        const float earliest = k > 0 ? track.keys[k - 1].time : -FLT_MAX;
        const float latest = k + 1 < track.keys.size() ? track.keys[k + 1].time : FLT_MAX;
        const float time = std::clamp(TimeAt(mouse.x), earliest, latest);
        const float value = ValueAt(mouse.y);
        const TimelineKey& was = track.keys[k];
        if (time != was.time || value != was.Component(component)) {
            KeyEdit edit{index, track.keys, state.dragMoved};
            MoveKey(edit.keys[k], time, timeline, window.x);
            edit.keys[k].SetComponent(component, value);
            actions.edit = std::move(edit);
            state.dragMoved = true;
        }
    }
    // The popup is opened after PopID, in the Parts window's id scope, where DrawKeyMenu's
    // BeginPopup looks for it.
    if (rightClicked && near) {
        state.menuTrack = index;
        state.menuKey = *near;
        ImGui::OpenPopup("key menu");
    }
}

// The menu of a key: delete it (a track keeps one key at least), or set the
// interpolation of the segment after it.
void DrawKeyMenu(OverlayState& state, const OverlayView& view, OverlayActions& actions) {
    // Cleared every frame, so MenuItem reports nothing once the menu closes.
    state.menuShown = false;
    if (!ImGui::BeginPopup("key menu"))
        return;
    const Timeline& timeline = view.parts->GetTimeline();
    const TrackIndex index = state.menuTrack;
    // Checked again each frame because a reload may have shrunk the timeline since the menu
    // opened; the menu then closes itself.
    if (index.part >= timeline.parts.size() || index.track >= timeline.parts[index.part].tracks.size() ||
        state.menuKey >= timeline.parts[index.part].tracks[index.track].keys.size()) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const TimelineTrack& track = timeline.parts[index.part].tracks[index.track];
    const TimelineKey& key = track.keys[state.menuKey];
    ImGui::TextDisabled("key at %.3f s", key.time);
    state.menuShown = true;
    const auto Remember = [&state](int item) {
        state.menuItems[item] = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2.0f,
                                       (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2.0f);
    };
    // Disabled when the track has one key, so a track never loses its last key.
    if (ImGui::MenuItem("delete", nullptr, false, track.keys.size() > 1)) {
        KeyEdit edit{index, track.keys, false};
        edit.keys.erase(edit.keys.begin() + static_cast<std::ptrdiff_t>(state.menuKey));
        actions.edit = std::move(edit);
    }
    Remember(0);
    ImGui::Separator();
    for (int i = 0; i < static_cast<int>(std::size(AllInterpolations)); ++i) {
        const Interpolation kind = AllInterpolations[i];
        // Choosing the interpolation already set sends no edit.
        if (ImGui::MenuItem(InterpolationName(kind), nullptr, key.interpolation == kind) && key.interpolation != kind) {
            KeyEdit edit{index, track.keys, false};
            edit.keys[state.menuKey].interpolation = kind;
            actions.edit = std::move(edit);
        }
        Remember(1 + i);
    }
    ImGui::EndPopup();
}

// The parts on screen now, each track as its curves over the part's window,
// its keys to edit.
void DrawParts(OverlayState& state, const OverlayView& view, OverlayActions& actions) {
    // Cleared before Begin, so a collapsed panel leaves Curve with nothing to report.
    PlaceNext(&OverlayLayout::parts);
    state.curveCount = 0;
    if (!ImGui::Begin("Parts now")) {
        ImGui::End();
        return;
    }
    const auto& slots = view.parts->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        TimelinePart* part = slots[i].part.get();
        if (part == nullptr)
            continue;
        const vec2 window = *part->GetWindow();
        // Only parts whose window holds the show time, half open as in DrawFrame.
        if (!(window.x <= view.time && view.time < window.y))
            continue;
        const TimelineRow& row = view.parts->GetTimeline().parts[i];
        const float local = static_cast<float>(view.time) - window.x;
        ImGui::Text("%s  %s  local %.2f s", Shown(row.name).c_str(), Shown(slots[i].documentName).c_str(), local);
        if (row.tracks.empty())
            ImGui::TextDisabled("  no tracks");
        // Bounded by both the row's and the part's track counts. Ramps are shown as text and
        // cannot be edited.
        for (std::size_t t = 0; t < row.tracks.size() && t < part->TrackCount(); ++t) {
            if (row.tracks[t].ramp) {
                ImGui::TextDisabled("%s: ramp %g to %g", Shown(row.tracks[t].Label()).c_str(), row.tracks[t].rampFrom,
                                    row.tracks[t].rampTo);
                continue;
            }
            for (int c = 0; c < part->TrackWidth(t); ++c)
                DrawCurve(state, view, *part, TrackIndex{i, t}, c, actions);
        }
        ImGui::Separator();
    }
    // Checked after every curve is drawn. The release frame already drew with the curve's own
    // range, because dragged also requires the button to be down.
    if (state.dragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left))
        state.dragging = false;
    // Drawn inside the Parts window, after the curves, so the popup opened by a right-click there
    // is found in the same frame.
    DrawKeyMenu(state, view, actions);
    ImGui::TextDisabled("click a curve: a key  drag a key  right-click: its menu  Ctrl+S save  Ctrl+Z undo");
    ImGui::End();
}

// The last seconds of frame times, and which parts drew them.
void DrawFrameTimes(const OverlayView& view) {
    PlaceNext(&OverlayLayout::frameTimes);
    if (!ImGui::Begin("Frame time")) {
        ImGui::End();
        return;
    }
    const FrameTimes& frames = *view.frames;
    const int count = frames.Count();
    float worst = 0.0f;
    float sum = 0.0f;
    std::uint32_t seen = 0;
    for (int i = 0; i < count; ++i) {
        worst = std::max(worst, frames.Milliseconds(i));
        sum += frames.Milliseconds(i);
        seen |= frames.Parts(i);
    }
    char label[64];
    std::snprintf(label, sizeof label, "mean %.2f ms, worst %.2f ms", count > 0 ? sum / count : 0.0f, worst);
    // The scale has a 20 ms floor and sits 10% above the worst frame. The const_cast only fits
    // PlotLines' void* parameter; the getter only reads.
    ImGui::PlotLines(
        "##frames", [](void* data, int i) { return static_cast<const FrameTimes*>(data)->Milliseconds(i); },
        const_cast<FrameTimes*>(&frames), count, 0, label, 0.0f, std::max(20.0f, worst * 1.1f),
        ImVec2(ImGui::GetContentRegionAvail().x, 80.0f));
    // Under the graph, which part drew which stretch of it.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const auto& slots = view.parts->Slots();
    // Under each sample, a 3 px stripe for each bit set, stacked in bit order. Example: 100
    // samples over 300 px puts sample 5 at 15–18 px.
    for (int i = 0; i < count; ++i) {
        const float x0 = min.x + (max.x - min.x) * static_cast<float>(i) / static_cast<float>(count);
        const float x1 = min.x + (max.x - min.x) * static_cast<float>(i + 1) / static_cast<float>(count);
        int row = 0;
        for (std::size_t p = 0; p < slots.size() && p < 32; ++p)
            if (frames.Parts(i) & (1u << p)) {
                const float y = max.y + 2.0f + 4.0f * static_cast<float>(row++);
                draw->AddRectFilled(ImVec2(x0, y), ImVec2(x1, y + 3.0f), PartColour(static_cast<int>(p)));
            }
    }
    // Reserves the space the stripes took below the graph.
    ImGui::Dummy(ImVec2(1.0f, 12.0f));
    // The legend lists only parts that drew in the frames kept.
    for (std::size_t p = 0; p < slots.size() && p < 32; ++p) {
        if (!(seen & (1u << p)))
            continue;
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(PartColour(static_cast<int>(p))));
        ImGui::TextUnformatted(Shown(view.parts->GetTimeline().parts[p].name).c_str());
        ImGui::PopStyleColor();
        ImGui::SameLine();
    }
    ImGui::NewLine();
    ImGui::End();
}

void DrawLog(const OverlayView& view) {
    PlaceNext(&OverlayLayout::log);
    if (!ImGui::Begin("Log")) {
        ImGui::End();
        return;
    }
    // A refused save is shown above the log lines, in the error colour.
    const auto& errors = view.parts->ReloadError();
    if (!errors.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ErrorColour);
        ImGui::TextUnformatted("The last save was refused; the last good version plays:");
        for (const std::string& line : errors)
            ImGui::TextWrapped("  %s", line.c_str());
        ImGui::PopStyleColor();
        ImGui::Separator();
    }
    ImGui::BeginChild("lines");
    // The clipper lays out only the visible lines, so a long log costs little per frame.
    ImGuiListClipper clipper;
    const auto& lines = view.log->Lines();
    clipper.Begin(static_cast<int>(lines.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const LiveLogLine& line = lines[static_cast<std::size_t>(i)];
            if (line.level == LogError)
                ImGui::TextColored(ErrorColour, "E %s", line.text.c_str());
            else if (line.level == LogWarning)
                ImGui::TextColored(WarningColour, "W %s", line.text.c_str());
            else
                ImGui::Text("  %s", line.text.c_str());
        }
    }
    // Newest last, and kept in view unless the user scrolled up.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f)
        ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace

Overlay::Overlay() : state(std::make_unique<OverlayState>()) {}

// Example: a 1920 by 1080 window gives factors of 1.5, so the timeline panel sits at 15, 15 and is
// 1080 by 330.
OverlayLayout LayOutOverlay(float width, float height) {
    // Drawn for 1280 x 720, in pixels, then scaled to the window.
    constexpr float W = 1280.0f;
    constexpr float H = 720.0f;
    const float sx = width / W;
    const float sy = height / H;
    auto scaled = [&](float x, float y, float w, float h) { return OverlayPanel{x * sx, y * sy, w * sx, h * sy}; };
    OverlayLayout layout;
    layout.timeline = scaled(10, 10, 720, 220);
    layout.parts = scaled(10, 240, 360, 420);
    layout.frameTimes = scaled(380, 240, 350, 200);
    layout.log = scaled(380, 450, 890, 260);
    return layout;
}

// On a backend failure it logs, destroys the context and returns null, and the session runs
// without an overlay.
std::unique_ptr<Overlay> Overlay::Create(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the user's files
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.92f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 150")) {
        Log(LiveMessages::CannotStartOverlay);
        ImGui::DestroyContext();
        return nullptr;
    }
    return std::unique_ptr<Overlay>(new Overlay());
}

// The backends are shut down before the context they use is destroyed.
Overlay::~Overlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Every event goes to the ImGui backend first. The mouse is also kept in state because Draw
// overwrites the backend's mouse input with it. Only mouse events can be claimed, by ImGui's
// WantCaptureMouse from the last frame; other events always pass on to the session.
bool Overlay::HandleEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const auto Button = [](Uint8 button) { return button == SDL_BUTTON_LEFT ? 0 : button == SDL_BUTTON_RIGHT ? 1 : button == SDL_BUTTON_MIDDLE ? 2 : -1; };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        state->mouse = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        state->mouse = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (const int b = Button(event.button.button); b >= 0) {
            state->down[b] = event.type == SDL_MOUSEBUTTONDOWN;
            state->pressed[b] = state->pressed[b] || state->down[b];
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            state->mouse = ImVec2(-FLT_MAX, -FLT_MAX);
        break;
    default:
        break;
    }
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
        return io.WantCaptureMouse;
    default:
        return false;
    }
}

// Mouse input is set after the backends' NewFrame and before ImGui::NewFrame, so it overrides what
// the backend read. When both a curve and the key menu set an edit in one frame, the menu's comes
// later and wins. Drawing goes into the framebuffer bound at the time, over the show.
OverlayActions Overlay::Draw(const OverlayView& view) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The mouse as the events had it, over what the backend read of SDL's
    // state; a press since the last frame counts as held in this one, so a
    // click shorter than a frame is not lost.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = state->mouse;
    for (int b = 0; b < 3; ++b) {
        io.MouseDown[b] = state->down[b] || state->pressed[b];
        state->pressed[b] = false;
    }
    ImGui::NewFrame();
    OverlayActions actions;
    actions.seek = DrawTimeline(view);
    DrawParts(*state, view, actions);
    DrawFrameTimes(view);
    DrawLog(view);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return actions;
}

// Searches the curves kept in the last Draw.
std::optional<OverlayCurve> Overlay::Curve(TrackIndex track, int component) const {
    for (int i = 0; i < state->curveCount; ++i)
        if (state->curveIds[i].first == track && state->curveIds[i].second == component)
            return state->curves[i];
    return std::nullopt;
}

// Valid only while the menu was shown in the last Draw.
std::optional<std::pair<float, float>> Overlay::MenuItem(int i) const {
    if (!state->menuShown || i < 0 || i >= KeyMenuItems)
        return std::nullopt;
    return std::make_pair(state->menuItems[i].x, state->menuItems[i].y);
}
