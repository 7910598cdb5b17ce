/*
 * Registers "live" and its options into a shared LiveOptions. The callback fills in values that
 * depend on which options were given, then defers the session to chosen.run. The data and sync
 * Option pointers are captured because their count() shows after parsing whether each was given.
 * The command needs no context from vyn, since the session opens its own window.
 */
#include "tools/vyn/LiveCommand.h"

#include "platform/CommandLine.h"
#include "player/ShowFolder.h"
#include "tools/live/LiveSession.h"
#include "tools/vyn/PictureFile.h"

#include <memory>

void RegisterLiveCommand(CLI::App& vyn, CommandAction& chosen) {
    auto options = std::make_shared<LiveOptions>();
    CLI::App* live = vyn.add_subcommand("live", "Play the show in a window and reload what is saved while it plays");
    live->footer(
        "Keys: Space pause, Left/Right seek 1 s (Shift 10 s), Page Up/Down previous or next part, Home the start,\n"
        "[ and ] loop start and end, \\ clear the loop, F fullscreen, Tab overlay, Escape quit. With --snapshot,\n"
        "each SIGUSR1 writes the next frame (the show without the overlay) to FILE. With --sync, a sync editor's\n"
        "keys replace the tracks' keys, it seeks and pauses the show, and its save writes timeline.json; in the\n"
        "overlay, click a curve to add a key, drag a key, right-click one for its menu; Ctrl+S saves, Ctrl+Z undoes.");
    // The Option pointer is kept so that run can tell whether --data was given at all and, if not,
    // search for the show folder.
    CLI::Option* data = live->add_option("--data", options->dataDirectory, ShowFolderHelp)->type_name("DIR");
    // The show's length bounds it once the timeline is read.
    live->add_option("--from", options->from, "show time to start at, seconds")
        ->type_name("T")
        ->check(CommandLine::FiniteNumber())
        ->check(CLI::Range(0.0, 86400.0).description(""))
        ->capture_default_str();
    CommandLine::AddPictureSize(*live, "--size", options->width, options->height, "window size in pixels");
    live->add_flag("--fullscreen", options->fullscreen, "start fullscreen");
    live->add_flag("--overlay", options->overlay, "start with the overlay shown");
    live->add_flag("--paused", options->paused, "start paused");
    live->add_option("--snapshot", options->snapshot,
                     "where SIGUSR1 writes the next frame: .png, .jpg, or - for PNG on standard output")
        ->type_name("FILE")
        ->check(PictureName());
    CLI::Option* sync =
        live->add_option("--sync", options->syncAddress,
                         "connect to a sync editor (a tracker) at [HOST:]PORT, by default 127.0.0.1:1338, and try "
                         "again every second while it is not there")
            ->type_name("[HOST:]PORT")
            ->expected(0, 1);
    live->callback([options, data, sync, &chosen] {
        options->sync = sync->count() > 0;
        if (options->sync && options->syncAddress.empty())
            options->syncAddress = "127.0.0.1:1338";
        options->writePicture = WritePicture;
        chosen.needsContext = false;
        chosen.run = [options, data] {
            // Without --data, a folder is searched for; when none is found, the run fails before
            // any window opens.
            if (data->count() == 0 && (options->dataDirectory = ShowFolder::Find()).empty())
                return static_cast<int>(ExitFailed);
            return RunLive(*options);
        };
    });
}
