#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sdl_audio_backend.h"

namespace engine {

class NullAudioBackend;

// How a sound is played when it is asked for by identifier alone.
struct SoundOptions {
  std::string category;  // whose volume scales it; empty: none (volume 1)
  float volume = 1.0f;   // its own volume, 0..1
  bool loop = false;
};

// A voice that was started. An empty handle means nothing was played. The handle stays safe to
// use after the voice has ended: it then simply reports that it is not playing.
class SoundHandle {
 public:
  SoundHandle() = default;
  explicit operator bool() const { return voice_ != 0; }
  uint64_t voice() const { return voice_; }
  const std::string& id() const { return id_; }
  // The volume the voice was started with, before its category's volume.
  float volume() const { return volume_; }
  bool IsPlaying() const;
  bool IsPaused() const;
  void Stop() const;

 private:
  friend class Audio;
  SoundHandle(uint64_t voice, std::string id, float volume)
      : voice_(voice), id_(std::move(id)), volume_(volume) {}
  uint64_t voice_ = 0;
  std::string id_;
  float volume_ = 1.0f;
};

// The audio toolkit: sounds registered by identifier, named categories whose volumes scale the
// sounds in them (also while they play), one music voice with pause and resume, and any number
// of effect voices. Until a device is opened, and in tests, a null backend stands in: it plays
// nothing, lets voices end in time and records what was played.
//
// Main thread only. A frame hook advances the backend with the frame's real time.
class Audio {
 public:
  // --- backends
  // Opens the sound device; on failure the null backend stays and false is answered.
  static bool OpenDevice(const AudioDeviceOptions& options = {});
  // Closes the device, if one is open, and goes back to the null backend; registered sounds
  // stay. Call it before SDL is shut down.
  static void CloseDevice();
  // Installs a fresh null backend (stopping every voice) and answers it.
  static NullAudioBackend& UseNullBackend();
  // The null backend when it is the current one, else null.
  static NullAudioBackend* nullBackend();
  static AudioBackend& backend();

  // --- categories
  // Volumes are clamped to 0..1. Setting the volume of an unknown category creates it.
  static void SetCategoryVolume(std::string_view category, float volume);
  // The category's volume; 1 for a category never set.
  static float CategoryVolume(std::string_view category);
  static bool HasCategory(std::string_view category);

  // --- sounds
  // Registers (or replaces, stopping its voices) the clip under `id`. An empty id or clip is
  // refused with an error line.
  static bool AddSound(std::string id, AudioClip clip, SoundOptions options = {});
  static bool HasSound(std::string_view id);
  static const AudioClip* Clip(std::string_view id);
  static const SoundOptions* Options(std::string_view id);
  static std::vector<std::string> SoundIds();

  // --- effects
  // Plays the sound at its own volume, or at the given one, from the start. Answers an empty
  // handle (with an error line, once per identifier) for an unknown identifier, and an empty
  // handle when no voice is free.
  static SoundHandle PlaySound(std::string_view id);
  static SoundHandle PlaySound(std::string_view id, float volume);
  // Stops every voice of that sound, the music's included.
  static void StopSound(std::string_view id);
  static bool IsSoundPlaying(std::string_view id);
  static int PlayingCount();

  // --- music
  // Stops the current music and plays this sound on the music voice from the start at volume 1
  // (times its category's), looping.
  static SoundHandle PlayMusic(std::string_view id);
  // The music now playing (paused or not), or an empty handle.
  static SoundHandle CurrentMusic();
  // Its identifier, or empty.
  static std::string CurrentMusicId();
  static void StopMusic();
  // Pause and resume at once, without fading.
  static void PauseMusic();
  static void ResumeMusic();
  static bool IsMusicPaused();

  // --- frame
  // Advances the backend and forgets voices that have ended. The frame hook calls it.
  static void Update(double seconds);
  // Forgets every sound, category and voice and goes back to a fresh null backend.
  static void Reset();

 private:
  friend class SoundHandle;
  static SoundHandle Start(std::string_view id, float volume, bool music);
};

}  // namespace engine
