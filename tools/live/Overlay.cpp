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
#include <cstdio>

namespace {

constexpr int CurvePoints = 96;  // samples of a track's curve
const ImVec4 ErrorColour(1.0f, 0.35f, 0.3f, 1.0f);
const ImVec4 WarningColour(1.0f, 0.85f, 0.3f, 1.0f);

// A name from the timeline as the overlay shows it: escaped, and short
// enough that drawing it every frame costs nothing to speak of.
std::string Shown(const std::string& name) { return Printable(Shortened(name, 64)); }

ImU32 PartColour(int i) {
    static const ImU32 colours[] = {IM_COL32(86, 156, 214, 220),  IM_COL32(214, 157, 86, 220),
                                    IM_COL32(120, 200, 120, 220), IM_COL32(200, 110, 190, 220),
                                    IM_COL32(220, 210, 100, 220), IM_COL32(110, 200, 200, 220),
                                    IM_COL32(230, 120, 120, 220)};
    return colours[i % static_cast<int>(std::size(colours))];
}

// The panel's first place and size, from the window's size now.
void PlaceNext(OverlayPanel OverlayLayout::*panel) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const OverlayPanel place = LayOutOverlay(display.x, display.y).*panel;
    ImGui::SetNextWindowPos(ImVec2(place.x, place.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(place.width, place.height), ImGuiCond_FirstUseEver);
}

// The timeline: one row per part, its window as a bar; the loop shaded; the
// playhead a line that follows the mouse while the button is held.
std::optional<double> DrawTimeline(const OverlayView& view) {
    std::optional<double> seek;
    PlaceNext(&OverlayLayout::timeline);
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
    auto xOf = [&](double t) {
        return origin.x + nameWidth + static_cast<float>(std::clamp(t / view.length, 0.0, 1.0)) * barsWidth;
    };

    ImGui::InvisibleButton("timeline", ImVec2(width, height));
    if (ImGui::IsItemActive()) {
        const double t = (ImGui::GetIO().MousePos.x - origin.x - nameWidth) / barsWidth * view.length;
        seek = std::clamp(t, 0.0, view.length);
    }
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(ImVec2(origin.x + nameWidth, origin.y), ImVec2(origin.x + width, origin.y + height),
                        IM_COL32(30, 30, 34, 255));
    if (view.loopStart && view.loopEnd && *view.loopEnd > *view.loopStart)
        draw->AddRectFilled(ImVec2(xOf(*view.loopStart), origin.y), ImVec2(xOf(*view.loopEnd), origin.y + height),
                            IM_COL32(255, 255, 255, 40));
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

// The parts on screen now, each track as its curve over the part's window.
void DrawParts(const OverlayView& view) {
    PlaceNext(&OverlayLayout::parts);
    if (!ImGui::Begin("Parts now")) {
        ImGui::End();
        return;
    }
    float curve[CurvePoints];
    const auto& slots = view.parts->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        TimelinePart* part = slots[i].part.get();
        if (part == nullptr)
            continue;
        const vec2 window = *part->GetWindow();
        if (!(window.x <= view.time && view.time < window.y))
            continue;
        const TimelineRow& row = view.parts->GetTimeline().parts[i];
        const float local = static_cast<float>(view.time) - window.x;
        const float span = window.y - window.x;
        ImGui::Text("%s  %s  local %.2f s", Shown(row.name).c_str(), Shown(slots[i].documentName).c_str(), local);
        if (row.tracks.empty())
            ImGui::TextDisabled("  no tracks");
        for (std::size_t t = 0; t < row.tracks.size(); ++t) {
            const TimelineTrack& track = row.tracks[t];
            // The part's own curves: built once, not once a point.
            for (int k = 0; k < CurvePoints; ++k)
                curve[k] = part->EvaluateTrack(t, span * static_cast<float>(k) / (CurvePoints - 1));
            const float now = part->EvaluateTrack(t, local);
            char label[160];
            std::snprintf(label, sizeof label, "%s = %.3f", Shown(track.Label()).c_str(), now);
            ImGui::PushID(&track);
            ImGui::PlotLines("##track", curve, CurvePoints, 0, label, FLT_MAX, FLT_MAX,
                             ImVec2(ImGui::GetContentRegionAvail().x, 40.0f));
            ImGui::PopID();
            // The local time on the curve.
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 max = ImGui::GetItemRectMax();
            const float x = min.x + (max.x - min.x) * std::clamp(local / span, 0.0f, 1.0f);
            ImGui::GetWindowDrawList()->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), IM_COL32(255, 60, 60, 255));
        }
        ImGui::Separator();
    }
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
    ImGui::PlotLines(
        "##frames", [](void* data, int i) { return static_cast<const FrameTimes*>(data)->Milliseconds(i); },
        const_cast<FrameTimes*>(&frames), count, 0, label, 0.0f, std::max(20.0f, worst * 1.1f),
        ImVec2(ImGui::GetContentRegionAvail().x, 80.0f));
    // Under the graph, which part drew which stretch of it.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const auto& slots = view.parts->Slots();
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
    ImGui::Dummy(ImVec2(1.0f, 12.0f));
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

Overlay::~Overlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Overlay::HandleEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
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

std::optional<double> Overlay::Draw(const OverlayView& view) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    std::optional<double> seek = DrawTimeline(view);
    DrawParts(view);
    DrawFrameTimes(view);
    DrawLog(view);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return seek;
}
