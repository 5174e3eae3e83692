#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// A backend without a device: it keeps each voice's place in its clip by the time handed to
// Update, so sounds end when they would have ended, and records the plays for tests. Only the
// latest kMaxRecords plays are kept, so a long headless run does not grow without bound.
class NullAudioBackend final : public AudioBackend {
 public:
  struct PlayRecord {
    std::string id;
    std::string category;
    float volume = 1.0f;  // as asked for
    float gain = 1.0f;    // as heard
    bool loop = false;
    bool music = false;
    int voice = -1;
  };
  struct VoiceState {
    int clip = -1;
    double position = 0.0;  // seconds into the clip
    float gain = 1.0f;
    bool loop = false;
    bool paused = false;
    bool playing = false;
  };

  static constexpr size_t kMaxRecords = 4096;

  std::string_view Name() const override { return "null"; }
  int LoadClip(std::string_view id, const AudioClip& clip) override;
  void UnloadClip(int) override {}
  int Play(const VoiceRequest& request) override;
  void SetGain(int voice, float gain) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  bool IsPlaying(int voice) const override;
  void Update(double seconds) override;

  const std::deque<PlayRecord>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  // The voice's state, or null for a voice that was never started. A voice that has ended may be
  // taken again by a later play.
  const VoiceState* voice(int voice) const;

 private:
  VoiceState* Find(int voice);
  std::vector<double> clipSeconds_;
  std::vector<VoiceState> voices_;  // indexed by voice
  std::deque<PlayRecord> plays_;
};

}  // namespace engine
