#include "Music.h"

#include "base/Logger.h"
#include "base/Utf8.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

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
    Logger::Log(LogError, L"[Music::OpenStream():45]: ", "Cannot play the soundtrack %s (%s): the show runs silently",
                Printable(path).c_str(), Printable(problem).c_str());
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
    started = Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 2, 2048, nullptr, 0) == 0;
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
