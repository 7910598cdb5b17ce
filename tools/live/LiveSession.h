#pragma once
// vyn live: the show in a resizable window, played through the same
// per-frame function as the player and vyn capture (RenderShowFrame), with
// its music on a clock the transport keys move, documents reloaded when
// saved, and an overlay on Tab.
//
// One frame (Step): every pending window event goes to the overlay (when it
// is shown), the session's own keys (Ctrl+S saves the keys edited in the
// overlay or by a sync editor into timeline.json, Ctrl+Z undoes the last
// overlay edit) and the transport; saved files are reloaded; what a sync editor
// sent is applied; the clock gives the show time; the frame is drawn at the
// window's size, the overlay over it, and presented.
//
// What this does NOT do: open the window or start the engine (RunLive and
// tests do), or pace frames (presenting does).

#include "platform/ShowClock.h"
#include "player/ShowPicture.h"
#include "tools/live/FrameTimes.h"
#include "tools/live/KeyEditor.h"
#include "tools/live/LiveLog.h"
#include "tools/live/LiveParts.h"
#include "tools/live/Overlay.h"
#include "tools/live/Transport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FileWatcher;
class Music;
class PlatformWindow;
class SyncSession;

// Writes a picture of R, G, B bytes, rows top first, to a file; false, after
// an error line, when it cannot.
using PictureWriter =
    std::function<bool(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)>;

struct LiveOptions {
    std::string dataDirectory;  // the show's folder: --data, or the one ShowFolder finds
    double from = 0.0;          // show seconds
    int width = ShowWidth;      // pixels
    int height = ShowHeight;    // pixels
    bool fullscreen = false;
    bool overlay = false;  // shown from the start
    bool paused = false;   // from the start
    // Connect to a sync editor at syncAddress ("[HOST:]PORT").
    bool sync = false;
    std::string syncAddress;
    // Where a snapshot goes (RunLive takes one on SIGUSR1); none when empty.
    std::string snapshot;
    PictureWriter writePicture;
};

class LiveSession {
public:
    // music may be null or silent; window and music outlive the session.
    LiveSession(const LiveOptions& options, PlatformWindow& window, Music* music);
    ~LiveSession();

    // Reads the timeline, makes the parts, opens the soundtrack, starts
    // watching the data directory, starts connecting to the sync editor when
    // asked, and starts the clock at options.from (clamped to the show);
    // false (after the lines saying why) when the timeline cannot be read or
    // the sync editor's address is no address.
    bool Start();

    // One frame, presented; false once the session should end.
    bool Step();

    // The next frame drawn is written to options.snapshot as it is drawn,
    // the overlay left out: the show's own picture, for scripts and tests.
    void RequestSnapshot() { snapshotWanted = true; }

    // The parts of Step, for tests that read the picture before it is shown.
    bool HandleEvents();
    void ReloadSavedFiles();
    // Has the watcher follow the folders of the files the documents
    // reference, besides the data folder.
    void WatchReferencedFolders();
    double DrawFrame();  // returns the show time drawn
    void Present();

    // What the overlay shows of the session at show time t.
    OverlayView ViewOfOverlay(double t) const;

    Transport& GetTransport() { return *transport; }
    Overlay* GetOverlay() { return overlay.get(); }
    KeyEditor& Keys() { return keyEditor; }
    ShowClock& Clock() { return clock; }
    LiveParts& Parts() { return parts; }
    SyncSession* SyncEditor() { return sync.get(); }
    const LiveLog& Log() const { return log; }

private:
    void ApplyFullscreen();
    // The timeline's soundtrack, when there is music.
    void OpenMusic();
    void WriteSnapshot(int width, int height, double t);

    LiveOptions options;
    PlatformWindow& window;
    Music* music;
    LiveLog log;
    LiveParts parts;
    ShowClock clock;
    std::unique_ptr<Transport> transport;
    std::unique_ptr<FileWatcher> watcher;
    std::unique_ptr<Overlay> overlay;
    std::unique_ptr<SyncSession> sync;
    KeyEditor keyEditor{parts};
    FrameTimes frames;
    std::vector<float> waveform;  // the soundtrack's peaks, for the overlay
    double waveformSeconds = 0.0;
    bool fullscreen = false;
    bool closed = false;
    bool snapshotWanted = false;
};

// The whole command: window, engine, music, session; the exit status
// (ExitStatus.h): ExitOk after Escape or a closed window, ExitInterrupted
// after SIGINT or SIGTERM, both ended cleanly. SIGUSR1 asks for a snapshot
// when options.snapshot names a file.
int RunLive(const LiveOptions& options);
