/*
 * Keeps one process-wide registry of sounds, category volumes and running voices, and passes the
 * actual playing to a replaceable backend. Effects and music both go through Start, which turns a
 * sound into a backend voice and files it under a key of its own; handles carry that key and look
 * the voice up on each use. Volume changes reach running voices through the same registry. After
 * each frame's update, voices the backend no longer plays are dropped, which turns their handles
 * stale.
 */
#include "engine/audio/audio.h"

#include <map>
#include <set>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Sound {
  AudioClip clip;
  SoundOptions options;
  // Number given by the current backend, so it has to be renewed when the backend changes.
  // Negative means there is nothing to play, and Start then answers an empty handle.
  int backendClip = -1;
};

struct Voice {
  std::string id;
  std::string category;
  // The volume before the category's is applied, kept so that the gain can be worked out afresh
  // whenever the category changes.
  float volume = 1.0f;
  int backend = -1;
  bool music = false;
  bool paused = false;
};

struct State {
  std::unique_ptr<AudioBackend> backend;
  // Points at the object owned by `backend` while that is a null backend, else null; the two must
  // change together.
  NullAudioBackend* null = nullptr;
  std::map<std::string, Sound, std::less<>> sounds;
  std::map<std::string, float, std::less<>> categories;
  std::map<uint64_t, Voice> voices;
  uint64_t nextVoice = 1;
  // Key of the music voice in `voices`, or 0 for none. Keys start at 1, so looking up 0 finds
  // nothing.
  uint64_t music = 0;
  std::set<std::string, std::less<>> reportedMissing;

  State() {
    auto null = std::make_unique<NullAudioBackend>();
    this->null = null.get();
    backend = std::move(null);
    // The state is built once, on the first call of S(), so the hook is added once too and
    // outlasts backend switches and Reset.
    Application::AddHook(FramePhase::PostUpdate, [] { Audio::Update(Time::unscaledDeltaTime()); });
  }
};

State& S() {
  static State s;
  return s;
}

float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also NaN
  return v > 1.0f ? 1.0f : v;
}

// A sound at 0.8 in a category at 0.5 gets 0.4; a category without an entry counts as 1.
float Gain(const State& s, std::string_view category, float volume) {
  auto it = s.categories.find(category);
  return Clamp01(volume * (it == s.categories.end() ? 1.0f : it->second));
}

Voice* FindVoice(uint64_t voice) {
  auto& voices = S().voices;
  auto it = voices.find(voice);
  return it == voices.end() ? nullptr : &it->second;
}

// Voices are removed one at a time through here so that `music` does not keep the key of an erased
// voice.
void EraseVoice(State& s, std::map<uint64_t, Voice>::iterator it) {
  if (it->first == s.music) s.music = 0;
  s.voices.erase(it);
}

void StopAll(State& s) {
  for (auto& [key, v] : s.voices) s.backend->Stop(v.backend);
  s.voices.clear();
  s.music = 0;
}

// Voices are stopped while the old backend still exists, as their numbers mean nothing to the new
// one. The clips are then loaded again, giving each sound a number valid in the new backend.
void SwitchBackend(std::unique_ptr<AudioBackend> backend, NullAudioBackend* null) {
  State& s = S();
  StopAll(s);
  s.backend = std::move(backend);
  s.null = null;
  for (auto& [id, sound] : s.sounds) sound.backendClip = s.backend->LoadClip(id, sound.clip);
}

}  // namespace

// --- SoundHandle

bool SoundHandle::IsPlaying() const {
  const Voice* v = FindVoice(voice_);
  return v && S().backend->IsPlaying(v->backend);
}

bool SoundHandle::IsPaused() const {
  const Voice* v = FindVoice(voice_);
  return v && v->paused && S().backend->IsPlaying(v->backend);
}

// Dropping the entry makes this handle and its copies stale, so a second Stop finds nothing and
// returns.
void SoundHandle::Stop() const {
  State& s = S();
  auto it = s.voices.find(voice_);
  if (it == s.voices.end()) return;
  s.backend->Stop(it->second.backend);
  EraseVoice(s, it);
}

// --- backends

bool Audio::OpenDevice(const AudioDeviceOptions& options) {
  // The device is opened before anything is switched, so a failure leaves the current backend and
  // its voices alone.
  std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::Open(options);
  if (!device) return false;
  Log::Info("Sound device open ({})", device->driver());
  SwitchBackend(std::move(device), nullptr);
  return true;
}

void Audio::CloseDevice() {
  // With a null backend already in place nothing happens, so its voices play on.
  if (!S().null) UseNullBackend();
}

NullAudioBackend& Audio::UseNullBackend() {
  auto null = std::make_unique<NullAudioBackend>();
  NullAudioBackend* raw = null.get();
  SwitchBackend(std::move(null), raw);
  return *raw;
}

NullAudioBackend* Audio::nullBackend() {
  return S().null;
}
AudioBackend& Audio::backend() {
  return *S().backend;
}

// --- categories

void Audio::SetCategoryVolume(std::string_view category, float volume) {
  State& s = S();
  auto it = s.categories.find(category);
  if (it == s.categories.end()) it = s.categories.emplace(std::string(category), 1.0f).first;
  it->second = Clamp01(volume);
  // Gains are computed from each voice's own volume, so changes do not pile up: a voice at 0.8
  // drops to 0.4 with the category at 0.5 and returns to 0.8 at 1.
  for (auto& [key, v] : s.voices)
    if (v.category == category) s.backend->SetGain(v.backend, Gain(s, v.category, v.volume));
}

float Audio::CategoryVolume(std::string_view category) {
  const State& s = S();
  auto it = s.categories.find(category);
  return it == s.categories.end() ? 1.0f : it->second;
}

bool Audio::HasCategory(std::string_view category) {
  return S().categories.count(category) > 0;
}

// --- sounds

bool Audio::AddSound(std::string id, AudioClip clip, SoundOptions options) {
  if (id.empty()) {
    Log::Error("A sound needs an identifier");
    return false;
  }
  if (clip.empty() || clip.sampleRate <= 0) {
    Log::Error("Sound {} has no samples", id);
    return false;
  }
  State& s = S();
  // The voices have to stop before their clip is unloaded below.
  StopSound(id);
  if (auto old = s.sounds.find(id); old != s.sounds.end() && old->second.backendClip >= 0)
    s.backend->UnloadClip(old->second.backendClip);
  options.volume = Clamp01(options.volume);
  // Makes the category known at volume 1, but leaves a volume that was set earlier as it is.
  if (!options.category.empty() && !s.categories.count(options.category))
    s.categories.emplace(options.category, 1.0f);
  Sound sound{std::move(clip), std::move(options), -1};
  sound.backendClip = s.backend->LoadClip(id, sound.clip);
  s.reportedMissing.erase(id);
  s.sounds.insert_or_assign(std::move(id), std::move(sound));
  return true;
}

bool Audio::HasSound(std::string_view id) {
  return S().sounds.count(id) > 0;
}

const AudioClip* Audio::Clip(std::string_view id) {
  auto& sounds = S().sounds;
  auto it = sounds.find(id);
  return it == sounds.end() ? nullptr : &it->second.clip;
}

const SoundOptions* Audio::Options(std::string_view id) {
  auto& sounds = S().sounds;
  auto it = sounds.find(id);
  return it == sounds.end() ? nullptr : &it->second.options;
}

std::vector<std::string> Audio::SoundIds() {
  std::vector<std::string> ids;
  for (auto& [id, sound] : S().sounds) ids.push_back(id);
  return ids;
}

// --- playing

SoundHandle Audio::Start(std::string_view id, float volume, bool music) {
  State& s = S();
  auto it = s.sounds.find(id);
  if (it == s.sounds.end()) {
    // emplace reports whether the identifier was new, which limits the error to its first request.
    if (s.reportedMissing.emplace(id).second) Log::Error("Unknown sound: {}", id);
    return {};
  }
  const Sound& sound = it->second;
  if (sound.backendClip < 0) return {};
  // Placed after the checks, so an unknown or unloaded sound leaves the current music running.
  // From here on the old music is gone, even if the backend then has no voice to give.
  if (music) StopMusic();

  VoiceRequest request;
  request.clip = sound.backendClip;
  request.id = it->first;
  request.category = sound.options.category;
  request.volume = Clamp01(volume);
  request.gain = Gain(s, sound.options.category, request.volume);
  request.loop = music || sound.options.loop;
  request.music = music;
  const int backendVoice = s.backend->Play(request);
  if (backendVoice < 0) return {};

  // A backend may hand out a voice again once it has ended; the old entry is over.
  for (auto v = s.voices.begin(); v != s.voices.end(); ++v)
    if (v->second.backend == backendVoice) {
      // If the ended voice was the music, this also clears `music`. The iterator is invalid
      // afterwards, hence the break.
      EraseVoice(s, v);
      break;
    }
  // Keys are not handed out again, unlike backend voices, so an old handle cannot come to control
  // a newer voice.
  const uint64_t key = s.nextVoice++;
  s.voices.emplace(
      key, Voice{it->first, sound.options.category, request.volume, backendVoice, music, false});
  if (music) s.music = key;
  return SoundHandle(key, it->first, request.volume);
}

SoundHandle Audio::PlaySound(std::string_view id) {
  const SoundOptions* options = Options(id);
  return Start(id, options ? options->volume : 1.0f, false);
}

SoundHandle Audio::PlaySound(std::string_view id, float volume) {
  return Start(id, volume, false);
}

void Audio::StopSound(std::string_view id) {
  State& s = S();
  for (auto it = s.voices.begin(); it != s.voices.end();) {
    // Erasing invalidates just the erased iterator, so the next one is taken beforehand.
    auto next = std::next(it);
    if (it->second.id == id) {
      s.backend->Stop(it->second.backend);
      EraseVoice(s, it);
    }
    it = next;
  }
}

// Asks the backend as well, since an ended voice keeps its entry until the next Update.
bool Audio::IsSoundPlaying(std::string_view id) {
  const State& s = S();
  for (auto& [key, v] : s.voices)
    if (v.id == id && s.backend->IsPlaying(v.backend)) return true;
  return false;
}

int Audio::PlayingCount() {
  const State& s = S();
  int n = 0;
  for (auto& [key, v] : s.voices)
    if (s.backend->IsPlaying(v.backend)) ++n;
  return n;
}

// --- music

SoundHandle Audio::PlayMusic(std::string_view id) {
  return Start(id, 1.0f, true);
}

SoundHandle Audio::CurrentMusic() {
  State& s = S();
  const Voice* v = FindVoice(s.music);
  if (!v || !s.backend->IsPlaying(v->backend)) return {};
  return SoundHandle(s.music, v->id, v->volume);
}

std::string Audio::CurrentMusicId() {
  return CurrentMusic().id();
}

void Audio::StopMusic() {
  State& s = S();
  auto it = s.voices.find(s.music);
  if (it == s.voices.end()) return;
  s.backend->Stop(it->second.backend);
  EraseVoice(s, it);
}

void Audio::PauseMusic() {
  State& s = S();
  // The flag lets a repeated call pass without effect, so the backend gets one Pause for each
  // Resume.
  if (Voice* v = FindVoice(s.music); v && !v->paused) {
    s.backend->Pause(v->backend);
    v->paused = true;
  }
}

void Audio::ResumeMusic() {
  State& s = S();
  if (Voice* v = FindVoice(s.music); v && v->paused) {
    s.backend->Resume(v->backend);
    v->paused = false;
  }
}

bool Audio::IsMusicPaused() {
  // Without music the handle is empty and its key 0 matches no voice, which gives false.
  return CurrentMusic().IsPaused();
}

// --- frame

void Audio::Update(double seconds) {
  State& s = S();
  // The backend moves on first, so voices that end in this step are forgotten in the same call. A
  // paused voice must still count as playing there, or it would be dropped and could not be
  // resumed.
  s.backend->Update(seconds);
  for (auto it = s.voices.begin(); it != s.voices.end();) {
    auto next = std::next(it);
    if (!s.backend->IsPlaying(it->second.backend)) EraseVoice(s, it);
    it = next;
  }
}

// nextVoice is deliberately not set back: handles from before the reset must not match voices
// started after it.
void Audio::Reset() {
  State& s = S();
  StopAll(s);
  s.sounds.clear();
  s.categories.clear();
  s.reportedMissing.clear();
  auto null = std::make_unique<NullAudioBackend>();
  s.null = null.get();
  s.backend = std::move(null);
}

}  // namespace engine
