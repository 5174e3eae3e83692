#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace velmora::test {

// A quiet sine tone of the given length, for tests that care how long a clip plays, not what it
// sounds like.
inline engine::AudioClip ToneClip(double seconds, int sampleRate = 8000) {
  engine::AudioClip clip;
  clip.sampleRate = sampleRate;
  clip.samples.resize(static_cast<size_t>(seconds * clip.sampleRate));
  for (size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = static_cast<int16_t>(8000 * std::sin(0.1 * static_cast<double>(i)));
  return clip;
}

}  // namespace velmora::test
