/*
 * Turns float samples into 16-bit clips and carries clips to and from WAVE bytes. EncodeWav writes
 * one fixed layout, a 44-byte header and then the samples. DecodeWav walks the chunks instead,
 * skips those it does not know, needs the format before the data and returns at the first data
 * chunk. WriteWavFile encodes first and then hands the finished bytes to the atomic file writer.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace engine {
namespace {

// Writes little-endian fields into a buffer sized up front.
struct Writer {
  // The next byte to write. Nothing here checks the end, so the buffer must hold every field
  // written.
  uint8_t* p;
  void U16(uint16_t v) {
    *p++ = static_cast<uint8_t>(v & 0xff);
    *p++ = static_cast<uint8_t>(v >> 8);
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>((v >> (8 * i)) & 0xff);
  }
  void Tag(const char* tag) {
    std::memcpy(p, tag, 4);
    p += 4;
  }
};

uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t GetU32(const uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would not
  // fit when shifted by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::optional<AudioClip> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

AudioClip AudioClip::FromFloat(const std::vector<float>& samples, int sampleRate) {
  AudioClip clip;
  clip.sampleRate = sampleRate;
  clip.samples.reserve(samples.size());
  for (float s : samples) {
    // Comes before the clamp, which would let a NaN through to lround. Infinities become silence
    // too, not full scale.
    if (!std::isfinite(s)) s = 0.0f;
    float c = std::clamp(s, -1.0f, 1.0f);
    // Full scale is 32767 both ways, so -1 gives -32767 and 0.5 gives 16384.
    clip.samples.push_back(static_cast<int16_t>(std::lround(c * 32767.0f)));
  }
  return clip;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  // At least 1, because DecodeWav refuses a rate of zero.
  const uint32_t rate = static_cast<uint32_t>(std::max(clip.sampleRate, 1));
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  Writer w{out.data()};
  w.Tag("RIFF");
  // The size field leaves out the first 8 bytes of the file: 100 samples make 200 data bytes, a
  // 244-byte file and 236 here.
  w.U32(36 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(rate);
  w.U32(rate * 2);  // bytes per second
  w.U16(2);         // block alignment
  w.U16(16);        // bits per sample
  w.Tag("data");
  w.U32(dataBytes);
  for (int16_t s : clip.samples) w.U16(static_cast<uint16_t>(s));
  return out;
}

std::optional<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string* error) {
  const size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");

  int channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* chunk = b + pos;
    const size_t size = GetU32(chunk + 4);
    const size_t body = pos + 8;
    // The loop condition keeps body within n, so this subtraction cannot wrap; adding size to body
    // instead could on a 32-bit size_t.
    if (size > n - body) return Fail(error, "truncated chunk");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return Fail(error, "short format chunk");
      if (GetU16(b + body) != 1) return Fail(error, "not PCM");
      channels = GetU16(b + body + 2);
      rate = static_cast<int>(GetU32(b + body + 4));
      bits = GetU16(b + body + 14);
      if (bits != 16) return Fail(error, "not 16-bit");
      if (channels != 1 && channels != 2) return Fail(error, "not mono or stereo");
      // A stored rate above the int range turns negative in the cast and is refused here as well.
      if (rate <= 0) return Fail(error, "bad sample rate");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "data before format");
      AudioClip clip;
      clip.sampleRate = rate;
      const size_t frame = static_cast<size_t>(channels) * 2;
      // A partial frame at the end is dropped: 10 bytes of stereo make 2 frames.
      const size_t frames = size / frame;
      clip.samples.reserve(frames);
      for (size_t i = 0; i < frames; ++i) {
        const uint8_t* p = b + body + i * frame;
        int v = static_cast<int16_t>(GetU16(p));
        // The sum is taken in int, so two loud channels do not overflow; 1000 and -401 give 299.
        if (channels == 2) v = (v + static_cast<int16_t>(GetU16(p + 2))) / 2;
        clip.samples.push_back(static_cast<int16_t>(v));
      }
      return clip;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return Fail(error, "no data chunk");
}

bool WriteWavFile(const std::string& path, const AudioClip& clip) {
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::string error;
  if (!WriteFileAtomically(
          path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          &error)) {
    Log::Error("Cannot write sound file {}: {}", path, error);
    return false;
  }
  return true;
}

}  // namespace engine
