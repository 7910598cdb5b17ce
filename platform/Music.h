#pragma once
// The show's music on SDL2_mixer: the output device list, the audio start,
// one streamed file. Every step may fail; the show then runs silently.
//
// A soundtrack that is missing, empty, unreadable or not music is reported
// with one error line naming the file; the show then runs silently, as it
// does when audio cannot start.
//
// What this does NOT do: follow the audio position (the show has its own
// clock), or loop the music.

#include <string>
#include <vector>

typedef struct _Mix_Music Mix_Music;

class Music {
public:
    Music() = default;
    ~Music() { Free(); }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Names of the audio output devices; empty when there is no audio at all.
    std::vector<std::string> DeviceNames();

    // Opens the default output device at 44100 Hz; false when it cannot.
    bool Start();

    // Prepares the file for streaming. False, after one error line naming the
    // file, when it is missing, empty, unreadable or cannot be decoded; false
    // without a line when the audio did not start (the file is still checked).
    bool OpenStream(const char* path);

    // Starts the stream playing once, from its beginning.
    void Play();

    // Stops and releases everything; true when audio had been started.
    bool Free();

private:
    bool subsystemUp = false;
    bool started = false;
    Mix_Music* stream = nullptr;
};
