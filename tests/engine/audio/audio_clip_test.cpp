/*
 * Checks the conversion of sound samples from floats, the encoding and decoding of WAV bytes, and
 * the writing of a WAV file. One small clip, Ramp, is encoded to give a valid file; the decoding
 * tests then patch single header bytes or rearrange chunks at their fixed offsets and look at the
 * clip or the error text that comes back.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/fixtures.h"

namespace {

using engine::AudioClip;

// Includes both ends of the 16-bit range, so a round trip would show any clamping or lost sign.
AudioClip Ramp() {
  AudioClip clip;
  clip.sampleRate = 22050;
  clip.samples = {0, 1, -1, 32767, -32768, 1234, -4321};
  return clip;
}

// Writes the lowest byte first, as WAV does; `at` throws if the field would reach past the end.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// Full scale is 32767: 0.5 x 32767 = 16383.5 rounds to 16384, and -3.0 is clamped to -1.0, giving
// -32767 and not -32768.
TEST(AudioClipTest, FloatSamplesBeyondFullScaleAreClampedAndNonNumbersSilenced) {
  const AudioClip clip = AudioClip::FromFloat(
      {0.0f, 0.5f, -0.5f, 1.0f, 1.7f, -3.0f, std::numeric_limits<float>::quiet_NaN()}, 8000);
  EXPECT_EQ(clip.sampleRate, 8000);
  EXPECT_EQ(clip.samples, (std::vector<int16_t>{0, 16384, -16384, 32767, 32767, -32767, 0}));
  EXPECT_DOUBLE_EQ(clip.Seconds(), 7.0 / 8000.0);
}

TEST(AudioClipTest, WaveFilesRoundTripWithAStandardHeader) {
  const std::vector<uint8_t> wav = engine::EncodeWav(Ramp());
  ASSERT_EQ(wav.size(), 44u + 7u * 2u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  // The size leaves out the first 8 bytes: 58 bytes in all, less 8, is 50. Two bytes are enough to
  // read these small values.
  EXPECT_EQ(wav[4] | (wav[5] << 8), 36 + 14);  // RIFF size
  EXPECT_EQ(wav[24] | (wav[25] << 8), 22050);  // sample rate (low half)
  EXPECT_EQ(wav[40] | (wav[41] << 8), 14);     // data bytes

  std::string error;
  auto back = engine::DecodeWav(wav, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sampleRate, 22050);
  EXPECT_EQ(back->samples, Ramp().samples);
}

TEST(AudioClipTest, StereoIsMixedDownAndOddChunksAreSkipped) {
  std::vector<uint8_t> wav = engine::EncodeWav(Ramp());
  // Stereo: channels 2, block alignment 4, two frames (100, 300) and (-200, -400).
  wav[22] = 2;
  wav[32] = 4;
  const int16_t frames[] = {100, 300, -200, -400};
  std::vector<uint8_t> data(reinterpret_cast<const uint8_t*>(frames),
                            reinterpret_cast<const uint8_t*>(frames) + sizeof frames);
  // Keeps the RIFF header and the format chunk and cuts off the mono data.
  wav.resize(36);
  // An odd-sized chunk the reader does not know, padded to an even size.
  const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // The chunk states 3 bytes but takes up 4. A reader that skips only the stated size would look
  // for the next chunk one byte too early.
  wav.insert(wav.end(), std::begin(list), std::end(list));
  const uint8_t head[] = {'d', 'a', 't', 'a', 8, 0, 0, 0};
  wav.insert(wav.end(), std::begin(head), std::end(head));
  wav.insert(wav.end(), data.begin(), data.end());
  auto clip = engine::DecodeWav(wav);
  ASSERT_TRUE(clip);
  // Each frame becomes its average: (100 + 300) / 2 = 200 and (-200 - 400) / 2 = -300.
  EXPECT_EQ(clip->samples, (std::vector<int16_t>{200, -300}));
}

// Each case spoils a valid file in one way, so the expected reason can come from that change
// alone.
TEST(AudioClipTest, MalformedFilesAreRefusedWithAReason) {
  const std::vector<uint8_t> good = engine::EncodeWav(Ramp());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a RIFF/WAVE file"});
  {
    auto b = good;
    b[8] = 'X';
    cases.push_back({"wrong magic", b, "not a RIFF/WAVE file"});
  }
  {
    auto b = good;
    b.resize(50);  // the data chunk claims 14 bytes
    cases.push_back({"truncated data", b, "truncated chunk"});
  }
  {
    auto b = good;
    // The largest 32-bit size: added to an offset in 32 bits it would wrap round to a small number
    // and seem to fit.
    PutU32(b, 40, 0xffffffffu);
    cases.push_back({"huge chunk size", b, "truncated chunk"});
  }
  {
    auto b = good;
    b[34] = 8;
    cases.push_back({"8-bit", b, "not 16-bit"});
  }
  {
    auto b = good;
    b[20] = 3;
    cases.push_back({"float samples", b, "not PCM"});
  }
  {
    auto b = good;
    b[22] = 6;
    cases.push_back({"six channels", b, "not mono or stereo"});
  }
  {
    auto b = good;
    b.resize(36);
    cases.push_back({"no data", b, "no data chunk"});
  }
  {
    // Joins the 12-byte RIFF header directly to the data chunk at 36, leaving out the format chunk
    // between them.
    std::vector<uint8_t> b(good.begin(), good.begin() + 12);
    b.insert(b.end(), good.begin() + 36, good.end());
    cases.push_back({"data before format", b, "data before format"});
  }
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::DecodeWav(c.bytes, &error)) << c.name;
    EXPECT_EQ(error, c.reason) << c.name;
  }
}

TEST(AudioClipTest, WriteWavFileWritesTheEncodingOrReportsWhyNot) {
  velmora::test::TempDir dir;
  // The folder "sub" does not exist yet, so writing has to create it.
  const std::string path = dir.str() + "/sub/ramp.wav";
  ASSERT_TRUE(engine::WriteWavFile(path, Ramp()));
  const std::string file = velmora::test::ReadFile(path);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), engine::EncodeWav(Ramp()));

  engine::LogCapture log;
  // A regular file where a folder is needed.
  EXPECT_FALSE(engine::WriteWavFile(path + "/inside.wav", Ramp()));
  EXPECT_TRUE(log.ContainsError("Cannot write sound file"));
}

}  // namespace
