#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

// One request to start a voice. The backend needs the clip, the gain and the loop flag; the
// identifier, category and requested volume ride along so a recording backend can report them.
struct VoiceRequest {
  int clip = -1;        // a handle answered by LoadClip
  std::string_view id;  // the sound's identifier
  std::string_view category;
  float volume = 1.0f;  // the volume the caller asked for
  float gain = 1.0f;    // what is heard: volume times the category volume, 0..1
  bool loop = false;
  bool music = false;  // music has a voice of its own that effects never take
};

// Where voices are mixed: the sound device, or nothing at all. Voices are small integers that
// the backend may reuse once a voice has ended.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string_view Name() const = 0;
  // Prepares a clip for playing; answers its handle, or -1 when the backend cannot take it.
  virtual int LoadClip(std::string_view id, const AudioClip& clip) = 0;
  // Releases a clip that no voice plays any more; its handle is not used again.
  virtual void UnloadClip(int clip) = 0;
  // Starts a voice; answers it, or -1 when nothing could be started (no free voice).
  virtual int Play(const VoiceRequest& request) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  // True from Play until the voice ends or is stopped, paused or not.
  virtual bool IsPlaying(int voice) const = 0;
  // Called once a frame with the real time that has passed.
  virtual void Update(double seconds) { (void)seconds; }
};

}  // namespace engine
