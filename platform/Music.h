#pragma once
// The show's music on SDL2_mixer: the output device list, the audio start,
// one streamed file. Every step may fail; the show then runs silently.
//
// The transport (PlayFrom, Pause, Resume, SetPosition, Position) serves a
// clock that follows the music; every call does nothing without a stream.
// A soundtrack that is missing, empty, unreadable, not a regular file (a
// named pipe, a device, a folder), larger than MaxSoundtrackBytes or not
// music is reported with one error line naming the file; the show then runs
// silently, as it does when audio cannot start.
//
// What this does NOT do: loop the music by itself.

#include <cstdint>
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

    static constexpr std::int64_t MaxSoundtrackBytes = std::int64_t{1} << 30;  // bytes

    // True when the file could be a soundtrack: it can be opened and read
    // as OpenStream would, without decoding it. False after the error line.
    static bool CheckSoundtrack(const char* path);

    // Prepares the file for streaming. False, after one error line naming the
    // file, when it is missing, empty, unreadable or cannot be decoded; false
    // without a line when the audio did not start (the file is still checked).
    bool OpenStream(const char* path);

    // Starts the stream playing once, from its beginning.
    void Play();

    bool HasStream() const { return stream != nullptr; }

    // Plays from `seconds` into the stream, restarting it if it had stopped
    // or ended; a paused stream stays paused at the new position. Past the
    // stream's end the music stops. False when nothing will be heard.
    bool PlayFrom(double seconds);
    void Pause();
    void Resume();
    bool Paused() const;
    // True while the stream is started and has not reached its end (paused
    // or not).
    bool Playing() const;
    // Seconds into the stream that the mixer has taken so far (a little
    // ahead of what is heard, by at most the output buffer); negative when
    // unknown or not playing.
    double Position() const;
    // The stream's length in seconds; negative when unknown.
    double Duration() const;
    // Seconds of sound queued in the output buffer, ahead of the speaker.
    double BufferSeconds() const;

    // The file's loudness over its length, for drawing a waveform: `count`
    // peaks from 0 to 1, each the largest sample of an equal stretch of the
    // sound, and the sound's length in seconds. Decodes the whole file once,
    // at the output's format; false, without a line, when audio did not
    // start or the file cannot be read or decoded (the stream's own opening
    // says why).
    bool Peaks(const char* path, int count, std::vector<float>& peaks, double& seconds) const;

    // Stops and releases everything; true when audio had been started.
    bool Free();

private:
    // The soundtrack opened for reading, or -1 with why.
    static int OpenSoundtrack(const char* path, std::string& problem);

    bool subsystemUp = false;
    bool started = false;
    Mix_Music* stream = nullptr;
};
