#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound in memory: mono 16-bit PCM at a given sample rate. Every clip of the game is made in
// code at start-up, so one plain format is enough; the backends convert it to the device's.
struct AudioClip {
  int sampleRate = 44100;
  std::vector<int16_t> samples;

  bool empty() const { return samples.empty(); }
  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
  // Float samples in [-1, 1] to 16-bit PCM; values beyond full scale are clamped.
  static AudioClip FromFloat(const std::vector<float>& samples, int sampleRate);
};

// The clip as a RIFF/WAVE file (PCM, 16-bit, mono).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

// Reads a 16-bit PCM WAVE file, mono or stereo (stereo is mixed down to mono). Answers nothing,
// with the reason in `error`, for anything else or for a truncated or malformed file.
std::optional<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

// Writes the clip as a WAVE file through a temporary file; answers false (with an error line)
// when the file cannot be written.
bool WriteWavFile(const std::string& path, const AudioClip& clip);

}  // namespace engine
