/*
 * Plays clips through SDL_mixer, with a voice number being the mixer's channel number. Open brings
 * up SDL audio and then the mixer, and the destructor takes them down in reverse. LoadClip turns
 * each clip into a mixer chunk whose index is the handle, and Play picks a channel for it. The
 * other voice calls check the number and pass it on.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMusicVoice = 0;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. The clamp matters below zero too, since
// Mix_Volume takes a negative volume as a query and changes nothing.
int MixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// One attempt to bring up SDL audio and the mixer with the given driver ("" = SDL's choice).
bool TryOpen(const std::string& driver, const AudioDeviceOptions& o, std::string* error) {
  // An explicit request wins over SDL_AUDIODRIVER in the environment.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(o.frequency, AUDIO_S16SYS, 2, o.bufferFrames) != 0) {
    *error = Mix_GetError();
    // Undoes the init above, so that a second attempt with another driver starts the subsystem
    // afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const AudioDeviceOptions& options) {
  std::string error;
  bool open = TryOpen(options.driver, options, &error);
  if (!open && options.fallBackToDummy && options.driver != "dummy") {
    Log::Warning("No sound device ({}); playing silently", error);
    open = TryOpen("dummy", options, &error);
  }
  if (!open) {
    Log::Error("Sound device not opened: {}", error);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  const char* driver = SDL_GetCurrentAudioDriver();
  backend->driver_ = driver ? driver : "";
  // At least two: the music's voice and one for effects. The mixer's answer, not the request,
  // becomes the limit for ValidVoice and Play.
  backend->voices_ = Mix_AllocateChannels(std::max(options.voices, 2));
  Mix_ReserveChannels(1);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  // Chunks are freed while the mixer is still open, after every channel has been halted.
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::LoadClip(std::string_view id, const AudioClip& clip) {
  // The mixer converts a WAVE image to the device's format, rate and channels on loading.
  const std::vector<uint8_t> wav = EncodeWav(clip);
  // SDL reads straight from wav without copying it, so the load must finish before wav goes out of
  // scope. The 1 passed to the loader makes it close rw itself.
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Error("Sound {} not loaded: {}", id, Mix_GetError());
    return -1;
  }
  chunks_.push_back(chunk);
  return static_cast<int>(chunks_.size()) - 1;
}

void SdlAudioBackend::UnloadClip(int clip) {
  if (clip < 0 || clip >= static_cast<int>(chunks_.size()) || !chunks_[clip]) return;
  Mix_FreeChunk(chunks_[clip]);  // halts any channel still on it first
  // The slot stays, empty, so the other handles keep their meaning; Play refuses an empty one.
  chunks_[clip] = nullptr;
}

int SdlAudioBackend::Play(const VoiceRequest& request) {
  if (request.clip < 0 || request.clip >= static_cast<int>(chunks_.size()) ||
      !chunks_[request.clip])
    return -1;
  int voice = -1;
  if (request.music) {
    voice = kMusicVoice;
    // New music replaces the old at once, even if the start below then fails.
    Mix_HaltChannel(voice);
  } else {
    for (int v = kMusicVoice + 1; v < voices_; ++v)
      if (!Mix_Playing(v)) {
        voice = v;
        break;
      }
    if (voice < 0) return -1;
  }
  // The volume is set before the start so the first samples are already at the right level.
  Mix_Volume(voice, MixVolume(request.gain));
  if (Mix_PlayChannel(voice, chunks_[request.clip], request.loop ? -1 : 0) < 0) {
    Log::Warning("Sound {} not played: {}", request.id, Mix_GetError());
    return -1;
  }
  return voice;
}

void SdlAudioBackend::SetGain(int voice, float gain) {
  // The check does more than guard the range: to the mixer, channel -1 means all channels, so a
  // failed Play's answer passed on here would change every voice.
  if (ValidVoice(voice)) Mix_Volume(voice, MixVolume(gain));
}

void SdlAudioBackend::Stop(int voice) {
  if (ValidVoice(voice)) Mix_HaltChannel(voice);
}

void SdlAudioBackend::Pause(int voice) {
  if (ValidVoice(voice)) Mix_Pause(voice);
}

void SdlAudioBackend::Resume(int voice) {
  if (ValidVoice(voice)) Mix_Resume(voice);
}

bool SdlAudioBackend::IsPlaying(int voice) const {
  return ValidVoice(voice) && Mix_Playing(voice);
}

}  // namespace engine
