/*
 * Simulates playback with nothing but numbers. LoadClip keeps only a clip's length, Play fills a
 * voice slot and logs the request, and Update moves the unpaused voices along and ends them once
 * they pass that length. Without calls to Update, a voice plays until it is stopped.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

namespace engine {

int NullAudioBackend::LoadClip(std::string_view, const AudioClip& clip) {
  // Handles are indices here and entries are never removed, so a voice's clip can be looked up
  // without a check.
  clipSeconds_.push_back(clip.Seconds());
  return static_cast<int>(clipSeconds_.size()) - 1;
}

int NullAudioBackend::Play(const VoiceRequest& request) {
  if (request.clip < 0 || request.clip >= static_cast<int>(clipSeconds_.size())) return -1;
  VoiceState v;
  v.clip = request.clip;
  v.gain = request.gain;
  v.loop = request.loop;
  v.playing = true;
  // Takes the lowest slot not playing, or adds one, so voices never run out. A paused voice still
  // counts as playing and keeps its slot.
  int voice = 0;
  while (voice < static_cast<int>(voices_.size()) && voices_[voice].playing) ++voice;
  if (voice == static_cast<int>(voices_.size())) {
    voices_.push_back(v);
  } else {
    voices_[voice] = v;
  }
  plays_.push_back(PlayRecord{std::string(request.id), std::string(request.category),
                              request.volume, request.gain, request.loop, request.music, voice});
  if (plays_.size() > kMaxRecords) plays_.pop_front();
  return voice;
}

NullAudioBackend::VoiceState* NullAudioBackend::Find(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return nullptr;
  return &voices_[voice];
}

const NullAudioBackend::VoiceState* NullAudioBackend::voice(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return nullptr;
  return &voices_[voice];
}

void NullAudioBackend::SetGain(int voice, float gain) {
  if (VoiceState* v = Find(voice)) v->gain = gain;
}

void NullAudioBackend::Stop(int voice) {
  if (VoiceState* v = Find(voice)) v->playing = false;
}

void NullAudioBackend::Pause(int voice) {
  if (VoiceState* v = Find(voice)) v->paused = true;
}

void NullAudioBackend::Resume(int voice) {
  if (VoiceState* v = Find(voice)) v->paused = false;
}

bool NullAudioBackend::IsPlaying(int voice) const {
  const VoiceState* v = this->voice(voice);
  return v && v->playing;
}

void NullAudioBackend::Update(double seconds) {
  if (seconds <= 0.0) return;
  for (VoiceState& v : voices_) {
    if (!v.playing || v.paused) continue;
    const double length = clipSeconds_[v.clip];
    v.position += seconds;
    if (v.position < length) continue;
    if (v.loop && length > 0.0) {
      // Keeps the overshoot: in a 2 s loop, 1.5 s plus a 1 s update lands at 0.5 s. A looped clip
      // of zero length ends instead, as there is nothing to wrap by.
      v.position = std::fmod(v.position, length);
    } else {
      v.playing = false;
    }
  }
}

}  // namespace engine
