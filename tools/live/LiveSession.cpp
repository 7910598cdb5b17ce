/*
 * Runs the live viewer. RunLive opens the music, window and engine, builds a LiveSession and calls
 * Step until it returns false. Start must run first: it builds the parts, opens the soundtrack and
 * makes the Transport that every later call uses, plus the optional sync session, file watcher and
 * overlay. Each Step takes window events and a pending SIGUSR1 snapshot request, reloads saved
 * files, then draws and presents one frame. The overlay reads the parts, transport, clock, log and
 * frame times through ViewOfOverlay, and changes them only through the seek and key edit it hands
 * back to DrawFrame.
 */
#include "tools/live/LiveSession.h"

#include "base/Interruption.h"
#include "base/System.h"
#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/ExitStatus.h"
#include "platform/FileWatcher.h"
#include "platform/Music.h"
#include "platform/Window.h"
#include "player/Demopart.h"
#include "player/Show.h"
#include "tools/live/LiveMessages.h"
#include "tools/live/Overlay.h"
#include "tools/live/SyncSession.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <filesystem>

namespace {

// Set by SIGUSR1; the session's loop takes it.
volatile std::sig_atomic_t snapshotSignal = 0;

// The handler only sets a sig_atomic_t flag. Step reads and clears it on the main thread, so
// reading pixels and writing the file never happen inside the handler.
void OnSnapshotSignal(int) { snapshotSignal = 1; }

// Peaks of the soundtrack kept for the overlay's waveform: more than the
// widest timeline has pixel columns.
constexpr int WaveformPeaks = 4096;

}  // namespace

// parts is handed log, which the class declares before parts, so log is already built when parts
// receives it. Moving the fields around would pass parts an unconstructed log.
LiveSession::LiveSession(const LiveOptions& liveOptions, PlatformWindow& showWindow, Music* showMusic)
    : options(liveOptions), window(showWindow), music(showMusic), parts(liveOptions.dataDirectory, log),
      clock(showMusic), fullscreen(liveOptions.fullscreen) {}

LiveSession::~LiveSession() = default;

// The order matters. The transport needs the part starts and the length, so parts.Create must
// succeed first. The sync session holds the transport and clock, so it comes after them. Only a
// failed timeline or a bad sync address ends the start; a missing watcher or overlay leaves a
// session without reloading or without an overlay.
bool LiveSession::Start() {
    if (!parts.Create())
        return false;
    OpenMusic();
    transport = std::make_unique<Transport>(clock, parts.PartStarts(), parts.GetTimeline().length);
    if (options.sync) {
        std::unique_ptr<SyncConnection> connection = SyncConnection::Create(options.syncAddress);
        if (connection == nullptr)
            return false;
        sync = std::make_unique<SyncSession>(std::move(connection), parts, *transport, clock);
    }
    transport->SetFullscreen(fullscreen);
    transport->SetOverlayVisible(options.overlay);
    watcher = FileWatcher::Watch(options.dataDirectory);
    if (watcher == nullptr)
        ::Log(LiveMessages::NoReloading);
    WatchReferencedFolders();
    overlay = Overlay::Create(window.Handle(), window.Context());
    // The clock starts from transport->Time() after the seek, not from options.from directly, so
    // it begins at whatever time the transport settled on.
    transport->SeekTo(options.from);
    clock.Start(transport->Time());
    if (options.paused)
        clock.Pause();
    ::Log(LiveMessages::Playing, Printable(options.dataDirectory).c_str(), transport->Time(),
          options.paused ? ", paused" : "");
    return true;
}

// music is null when RunLive could not start audio. If Peaks fails, the waveform is emptied, so
// DrawWaveform draws nothing rather than stale peaks.
void LiveSession::OpenMusic() {
    if (music == nullptr)
        return;
    const std::string soundtrack = TimelineFilePath(options.dataDirectory, parts.GetTimeline().soundtrack);
    music->OpenStream(soundtrack.c_str());
    if (!music->HasStream()) {
        ::Log(LiveMessages::NoMusic, Printable(soundtrack).c_str());
        return;
    }
    // Decoded once, here, for the overlay's waveform: never on a frame.
    if (!music->Peaks(soundtrack.c_str(), WaveformPeaks, waveform, waveformSeconds))
        waveform.clear();
}

// Drains the whole queue before drawing. A close request only sets closed, so the remaining events
// are still handled. When the overlay is shown it sees each event first, and an event it takes
// reaches neither the Ctrl keys nor the transport. Ctrl+S and Ctrl+Z stop here, so the transport
// never sees them. Fullscreen is applied once, after the queue is empty.
bool LiveSession::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            closed = true;
        if (overlay != nullptr && transport->OverlayVisible() && overlay->HandleEvent(event))
            continue;
        if (event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_CTRL) != 0 &&
            (event.key.keysym.sym == SDLK_s || event.key.keysym.sym == SDLK_z)) {
            if (event.key.keysym.sym == SDLK_s)
                parts.SaveEditedKeys();
            else
                keyEditor.Undo();
            continue;
        }
        transport->HandleEvent(event);
    }
    ApplyFullscreen();
    return !closed && !transport->QuitRequested();
}

// The transport holds the wanted state, and fullscreen holds what the window was last set to, so
// SDL is called only when they differ.
void LiveSession::ApplyFullscreen() {
    if (transport->Fullscreen() == fullscreen)
        return;
    fullscreen = transport->Fullscreen();
    SDL_SetWindowFullscreen(window.Handle(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Only an outcome of Reloaded changes anything. The transport takes the new part starts and
// length, the new documents' folders are followed, and the undo history is dropped because it
// holds keys of the old timeline. Any other outcome leaves everything as it was.
void LiveSession::ReloadSavedFiles() {
    if (watcher == nullptr)
        return;
    for (const std::string& file : watcher->Poll(ShowClock::MonotonicSeconds())) {
        if (parts.Reload(file) == LiveParts::Outcome::Reloaded) {
            transport->SetShow(parts.PartStarts(), parts.GetTimeline().length);
            WatchReferencedFolders();
            keyEditor.ClearHistory();
            if (sync != nullptr)
                sync->TimelineChanged();
        }
    }
}

// Runs after Start and after every reload, because a saved document may reference folders that
// were not followed before. Empty names are skipped.
void LiveSession::WatchReferencedFolders() {
    if (watcher == nullptr)
        return;
    for (const std::string& folder : parts.ReferencedFolders())
        if (!folder.empty())
            watcher->AddFolder(folder);
}

// The sync session is stepped with the time before Advance. The drawable size is used rather than
// the window size, and is kept at 1 pixel or more. The snapshot is read right after the show is
// drawn and before the overlay, so the overlay never appears in it. An overlay seek only changes
// what the next Advance returns, because this frame is already drawn at t.
double LiveSession::DrawFrame() {
    const double begin = ShowClock::MonotonicSeconds();
    if (sync != nullptr)
        sync->Step(begin, transport->Time());
    const double t = transport->Advance();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window.Handle(), &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Straight into the window's framebuffer, the only one a session binds.
    RenderShowFrame(parts.List(), static_cast<float>(t), FrameView{nullptr, 0, 0, width, height});
    if (snapshotWanted) {
        snapshotWanted = false;
        WriteSnapshot(width, height, t);
    }

    if (overlay != nullptr && transport->OverlayVisible()) {
        const OverlayActions actions = overlay->Draw(ViewOfOverlay(t));
        if (actions.seek)
            transport->SeekTo(*actions.seek);
        if (actions.edit)
            keyEditor.Apply(*actions.edit);
    }

    std::uint32_t drawn = 0;
    const auto& slots = parts.Slots();
    // Sets one bit per slot whose time range holds t. Only the first 32 slots fit in the mask. The
    // range is half open: with slots 0 and 2 playing, drawn is 0b101 = 5, and a part ending at 10
    // s is not counted at t = 10.
    for (std::size_t i = 0; i < slots.size() && i < 32; ++i) {
        if (slots[i].part == nullptr)
            continue;
        const vec2 range = slots[i].part->GetTimeRange();
        if (range.x <= t && t < range.y)
            drawn |= 1u << i;
    }
    // The time recorded runs from begin, so it covers the sync step, the show, any snapshot and
    // the overlay.
    frames.Record(static_cast<float>((ShowClock::MonotonicSeconds() - begin) * 1000.0), drawn);
    return t;
}

// The view holds pointers into the session, so it is only good while the session lives; DrawFrame
// uses it within the same frame.
OverlayView LiveSession::ViewOfOverlay(double t) const {
    OverlayView view;
    view.time = t;
    view.length = transport->Length();
    view.paused = clock.Paused();
    view.loopStart = transport->LoopStart();
    view.loopEnd = transport->LoopEnd();
    view.parts = &parts;
    view.frames = &frames;
    view.log = &log;
    view.waveform = &waveform;
    view.waveformSeconds = waveformSeconds;
    return view;
}

// Reads width by height pixels from the framebuffer just drawn. A path of "-" goes to standard
// output and skips the input check.
void LiveSession::WriteSnapshot(int width, int height, double t) {
    if (options.snapshot.empty() || !options.writePicture) {
        ::Log(LiveMessages::NoSnapshotFile);
        return;
    }
    std::vector<unsigned char> rgb;
    Device->ReadPixelsRGB(width, height, rgb);
    if (options.snapshot == "-") {
        if (options.writePicture(options.snapshot, width, height, rgb))
            ::Log(LiveMessages::SnapshotWritten, t, "standard output");
        return;
    }
    // Held against what the show reads now: a save may have added a document.
    for (const std::string& input : TimelineInputs(parts.GetTimeline(), options.dataDirectory))
        if (System::SameFile(options.snapshot, input)) {
            ::Log(LiveMessages::SnapshotNamesInput, Printable(options.snapshot).c_str(), Printable(input).c_str());
            return;
        }
    // The writer puts the picture in place whole, so a reader never sees half
    // of one.
    if (!options.writePicture(options.snapshot, width, height, rgb))
        return;
    ::Log(LiveMessages::SnapshotWritten, t, Printable(options.snapshot).c_str());
}

void LiveSession::Present() { window.Present(); }

// Interruption is checked after events, so SIGINT or SIGTERM ends the loop just as a close does.
// The snapshot flag is taken before drawing, so the frame of this same Step is the one written.
bool LiveSession::Step() {
    if (!HandleEvents() || Interruption::Received() != 0)
        return false;
    if (snapshotSignal != 0) {
        snapshotSignal = 0;
        RequestSnapshot();
    }
    ReloadSavedFiles();
    DrawFrame();
    Present();
    return true;
}

// SIGUSR1 is caught only when there is a snapshot path. Without audio the session still runs, with
// null music. The session lives inside the StartEngine branch, so it and its overlay are destroyed
// before StopEngine runs. An interruption overrides whatever status the session reached.
int RunLive(const LiveOptions& options) {
    if (!options.snapshot.empty())
        std::signal(SIGUSR1, OnSnapshotSignal);
    // A signal while the show is made stops it; one while it plays ends the
    // session as Escape does, with the signal's status.
    Music music;
    const bool audio = music.Start();
    if (!audio)
        ::Log(LiveMessages::NoAudio);

    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = false;  // the session switches to desktop fullscreen itself
    windowOptions.resizable = true;
    windowOptions.title = "vyn live";
    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open(windowOptions);
    if (window == nullptr) {
        music.Free();
        return ExitNoContext;
    }
    // Stays ExitNoContext when the engine cannot start.
    int status = ExitNoContext;
    if (StartEngine(&PlatformWindow::GLEntryPoint)) {
        Device->ResetState();
        LiveSession session(options, *window, audio ? &music : nullptr);
        if (session.Start()) {
            while (session.Step()) {
            }
            status = ExitOk;
        } else {
            status = ExitFailed;
        }
    }
    StopEngine();
    music.Free();
    return Interruption::Received() != 0 ? ExitInterrupted(Interruption::Received()) : status;
}
