/*
 * Implements Music over SDL's audio subsystem and SDL_mixer. Start brings up the subsystem and
 * opens the mixer. OpenStream, Peaks and CheckSoundtrack each open the file through
 * OpenSoundtrack, which applies the size cap and rejects empty files, and OpenStream hands that
 * same descriptor to the mixer as the single music stream. The transport calls act on that stream
 * through SDL_mixer's global music functions. Free undoes each stage in reverse, as recorded in
 * subsystemUp, started and stream.
 */
#include "Music.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "platform/PlatformMessages.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int SampleRate = 44100;   // frames per second
// BufferSeconds derives from these two values: 2048 / 44100 is about 0.046 s of queued sound.
constexpr int BufferFrames = 2048;  // frames the device asks for at a time

// SDL_mixer's choice by file name, as Mix_LoadMUS makes it; the rest is
// told by its first bytes.
Mix_MusicType TypeByName(const std::string& path) {
    // find_last_of looks for '.' or '/', so a dot in a folder name is not taken as an extension.
    // 'music.d/track' gives '/track', which matches nothing, and 'a/B.MP3' gives '.mp3' after
    // lowering.
    std::string extension =
        path.substr(path.find_last_of("./") == std::string::npos ? path.size() : path.find_last_of("./"));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".mp3" || extension == ".mpg" || extension == ".mpeg" || extension == ".mad")
        return MUS_MP3;
    if (extension == ".ogg")
        return MUS_OGG;
    if (extension == ".flac")
        return MUS_FLAC;
    if (extension == ".wav")
        return MUS_WAV;
    if (extension == ".opus")
        return MUS_OPUS;
    return MUS_NONE;
}

void ReportSoundtrack(const char* path, const std::string& problem) {
    Log(PlatformMessages::CannotPlaySoundtrack, Printable(path).c_str(), Printable(problem).c_str());
}

// up records whether the subsystem is already running, so it is initialised at most once and Free
// knows to quit it.
bool InitAudioSubsystem(bool& up) {
    if (!up)
        up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return up;
}

}  // namespace

std::vector<std::string> Music::DeviceNames() {
    std::vector<std::string> names;
    if (!InitAudioSubsystem(subsystemUp))
        return names;
    // Index 0 for iscapture asks for output devices, and a null name for an index is skipped.
    int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        if (name != nullptr)
            names.emplace_back(name);
    }
    return names;
}

bool Music::Start() {
    if (started)
        return true;
    if (!InitAudioSubsystem(subsystemUp))
        return false;
    Mix_Init(MIX_INIT_MP3);
    // Two channels in the default format. When opening fails, started stays false, so a later
    // Start tries again while the subsystem stays up.
    started = Mix_OpenAudioDevice(SampleRate, MIX_DEFAULT_FORMAT, 2, BufferFrames, nullptr, 0) == 0;
    return started;
}

int Music::OpenSoundtrack(const char* path, std::string& problem) {
    std::int64_t size = 0;
    const int fd = System::OpenInputFile(WidenPath(path).c_str(), MaxSoundtrackBytes, &size, &problem);
    // An empty file becomes an error with its own message, and the descriptor is closed first so
    // it is not left open.
    if (fd >= 0 && size == 0) {
        close(fd);
        problem = "it is empty";
        return -1;
    }
    return fd;
}

bool Music::CheckSoundtrack(const char* path) {
    std::string problem;
    const int fd = OpenSoundtrack(path, problem);
    if (fd < 0) {
        ReportSoundtrack(path, problem);
        return false;
    }
    close(fd);
    return true;
}

bool Music::OpenStream(const char* path) {
    // A second call keeps the stream already loaded and reports success, whatever the path.
    if (stream != nullptr)
        return true;
    // Decoded from the file opened here, so what was checked is what plays.
    std::string problem;
    const int fd = OpenSoundtrack(path, problem);
    if (fd < 0) {
        ReportSoundtrack(path, problem);
        return false;
    }
    // The file is opened before the started test, so a bad soundtrack is reported even when audio
    // is off. Only a good file is dropped silently.
    if (!started) {
        close(fd);
        return false;
    }
    // From here the descriptor belongs to the FILE, so close is used only when fdopen fails.
    // SDL_TRUE then lets the RWops close the FILE, and freesrc 1 hands the RWops to the mixer.
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        ReportSoundtrack(path, std::strerror(errno));
        close(fd);
        return false;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (source == nullptr) {
        ReportSoundtrack(path, SDL_GetError());
        std::fclose(file);
        return false;
    }
    stream = Mix_LoadMUSType_RW(source, TypeByName(path), 1);
    if (stream == nullptr)
        ReportSoundtrack(path, Mix_GetError());
    return stream != nullptr;
}

bool Music::Peaks(const char* path, int count, std::vector<float>& peaks, double& seconds) const {
    if (!started || count <= 0)
        return false;
    std::string problem;
    const int fd = OpenSoundtrack(path, problem);
    if (fd < 0)
        return false;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        return false;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(file);
        return false;
    }
    // Mix_LoadWAV_RW decodes the whole file into the mixer's open format, which is why the sample
    // layout comes from Mix_QuerySpec and not from the file.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (chunk == nullptr || Mix_QuerySpec(&frequency, &format, &channels) == 0 || channels <= 0 || frequency <= 0) {
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
        return false;
    }
    // The output's format: signed 16-bit or 32-bit float samples, the two
    // the mixer opens with; another is not drawn.
    const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    const bool floats = SDL_AUDIO_ISFLOAT(format);
    if (!((bytes == 2 && !floats && SDL_AUDIO_ISSIGNED(format)) || (bytes == 4 && floats))) {
        Mix_FreeChunk(chunk);
        return false;
    }
    // Example: in 16-bit stereo a frame is 4 bytes, so 176400 bytes give 44100 frames, and at
    // 44100 Hz seconds is 1.0.
    const std::size_t frames = chunk->alen / static_cast<Uint32>(bytes * channels);
    seconds = static_cast<double>(frames) / frequency;
    peaks.assign(static_cast<std::size_t>(count), 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        // Frame f lands in bucket f*count/frames, which stays below count. With 1000 frames and 10
        // peaks, frames 0 to 99 fill bucket 0 and frames 900 to 999 fill bucket 9.
        const std::size_t bucket = f * static_cast<std::size_t>(count) / std::max<std::size_t>(frames, 1);
        float& peak = peaks[bucket];
        for (int c = 0; c < channels; ++c) {
            const unsigned char* at = chunk->abuf + (f * channels + c) * bytes;
            float sample = 0.0f;
            if (floats) {
                std::memcpy(&sample, at, 4);
            } else {
                std::int16_t v = 0;
                std::memcpy(&v, at, 2);
                // Dividing by 32768 maps the 16-bit range onto -1 to just under 1.
                sample = static_cast<float>(v) / 32768.0f;
            }
            // Float samples can exceed 1, so each is clamped before it can raise the peak.
            peak = std::max(peak, std::min(std::fabs(sample), 1.0f));
        }
    }
    Mix_FreeChunk(chunk);
    return true;
}

void Music::Play() {
    if (stream != nullptr)
        Mix_PlayMusic(stream, 0);
}

bool Music::PlayFrom(double seconds) {
    if (stream == nullptr)
        return false;
    // The pause state is read before any restart, so it can be put back afterwards.
    const bool wasPaused = Paused();
    const double length = Duration();
    // Example: on a 180 s stream, PlayFrom(200) or PlayFrom(-1) halts the music and returns false.
    // An unknown (negative) length skips the upper check.
    if (seconds < 0.0 || (length >= 0.0 && seconds >= length)) {
        Mix_HaltMusic();
        return false;
    }
    // Setting the position of a stream that is playing keeps the mixer's
    // buffers; a stream that has ended is started again at the position.
    bool ok = Mix_PlayingMusic() != 0 && Mix_SetMusicPosition(seconds) == 0;
    if (!ok)
        ok = Mix_FadeInMusicPos(stream, 0, 0, seconds) == 0;
    if (ok && wasPaused)
        Mix_PauseMusic();
    return ok;
}

void Music::Pause() {
    if (stream != nullptr)
        Mix_PauseMusic();
}

void Music::Resume() {
    if (stream != nullptr)
        Mix_ResumeMusic();
}

bool Music::Paused() const { return stream != nullptr && Mix_PausedMusic() != 0; }

bool Music::Playing() const { return stream != nullptr && Mix_PlayingMusic() != 0; }

// The mixer is asked only while the stream plays, and -1 marks every other case.
double Music::Position() const { return Playing() ? Mix_GetMusicPosition(stream) : -1.0; }

double Music::Duration() const { return stream != nullptr ? Mix_MusicDuration(stream) : -1.0; }

double Music::BufferSeconds() const { return static_cast<double>(BufferFrames) / SampleRate; }

// Teardown runs in reverse order of setup: the stream before the mixer, the mixer before the
// subsystem. Each flag is cleared, so Free can safely run again, as the destructor does.
bool Music::Free() {
    bool wasStarted = started;
    if (stream != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(stream);
        stream = nullptr;
    }
    if (started) {
        Mix_CloseAudio();
        Mix_Quit();
        started = false;
    }
    if (subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp = false;
    }
    return wasStarted;
}
