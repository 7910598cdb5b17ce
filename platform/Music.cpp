#include "Music.h"

#include "base/Utf8.h"
#include "platform/PlatformMessages.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int SampleRate = 44100;   // frames per second
constexpr int BufferFrames = 2048;  // frames the device asks for at a time

// Why the file cannot be a soundtrack, or empty when it can be read.
std::string FileProblem(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return std::strerror(errno);
    struct stat info;
    std::string problem;
    if (fstat(fileno(file), &info) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        problem = "it is a directory";
    else if (std::fgetc(file) == EOF)
        problem = std::ferror(file) ? std::strerror(errno) : "it is empty";
    std::fclose(file);
    return problem;
}

void ReportSoundtrack(const char* path, const std::string& problem) {
    Log(PlatformMessages::CannotPlaySoundtrack, Printable(path).c_str(), Printable(problem).c_str());
}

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
    started = Mix_OpenAudioDevice(SampleRate, MIX_DEFAULT_FORMAT, 2, BufferFrames, nullptr, 0) == 0;
    return started;
}

bool Music::OpenStream(const char* path) {
    if (stream != nullptr)
        return true;
    const std::string problem = FileProblem(path);
    if (!problem.empty()) {
        ReportSoundtrack(path, problem);
        return false;
    }
    if (!started)
        return false;
    stream = Mix_LoadMUS(path);
    if (stream == nullptr)
        ReportSoundtrack(path, Mix_GetError());
    return stream != nullptr;
}

void Music::Play() {
    if (stream != nullptr)
        Mix_PlayMusic(stream, 0);
}

bool Music::PlayFrom(double seconds) {
    if (stream == nullptr)
        return false;
    const bool wasPaused = Paused();
    const double length = Duration();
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

double Music::Position() const { return Playing() ? Mix_GetMusicPosition(stream) : -1.0; }

double Music::Duration() const { return stream != nullptr ? Mix_MusicDuration(stream) : -1.0; }

double Music::BufferSeconds() const { return static_cast<double>(BufferFrames) / SampleRate; }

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
