#include "Music.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace {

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

void Music::OpenStream(const char* path) {
    if (!started || stream != nullptr)
        return;
    stream = Mix_LoadMUS(path);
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
