#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

struct AudioDeviceOptions {
  // An SDL audio driver to use ("dummy", "pulseaudio", ...); empty: SDL's choice.
  std::string driver;
  // When the chosen device does not open, try SDL's silent "dummy" driver before giving up.
  bool fallBackToDummy = true;
  int frequency = 44100;
  int bufferFrames = 1024;
  int voices = 32;  // one of them is kept for the music
};

// The sound device through SDL2_mixer. Voice 0 is the music's; effects take the first free one
// of the others, and nothing plays when all are busy.
class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the device; answers null (with an error line) when no driver opens.
  static std::unique_ptr<SdlAudioBackend> Open(const AudioDeviceOptions& options = {});
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string_view Name() const override { return "sdl"; }
  // The SDL driver that opened ("pulseaudio", "dummy", ...).
  const std::string& driver() const { return driver_; }
  int LoadClip(std::string_view id, const AudioClip& clip) override;
  void UnloadClip(int clip) override;
  int Play(const VoiceRequest& request) override;
  void SetGain(int voice, float gain) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  bool IsPlaying(int voice) const override;

 private:
  SdlAudioBackend() = default;
  bool ValidVoice(int voice) const { return voice >= 0 && voice < voices_; }
  std::string driver_;
  int voices_ = 0;
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace engine
