#include "engine/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "tests/support/fixtures.h"
#include "tests/support/tone_clip.h"

namespace {

using engine::Audio;
using velmora::test::ToneClip;
using velmora::test::WaitUntil;

// Clips at the device's rate. The silent driver plays at the device's pace, so waits are in
// real time and mix a step's worth after each pause.
constexpr int kRate = 44100;
constexpr double kStep = 0.005;

class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { Audio::Reset(); }
  void TearDown() override { Audio::Reset(); }
  engine::LogCapture log_;
};

TEST_F(SdlAudioBackendTest, TheSilentDriverPlaysEndsAndLoopsVoices) {
  engine::AudioDeviceOptions options;
  options.driver = "dummy";
  options.voices = 3;  // the music's and two for effects
  ASSERT_TRUE(Audio::OpenDevice(options));
  EXPECT_EQ(Audio::backend().Name(), "sdl");
  EXPECT_EQ(Audio::nullBackend(), nullptr);

  ASSERT_TRUE(Audio::AddSound("short", ToneClip(0.1, kRate), {"FX", 1.0f, false}));
  ASSERT_TRUE(Audio::AddSound("theme", ToneClip(0.1, kRate), {"BGM", 1.0f, false}));

  auto a = Audio::PlaySound("short");
  auto b = Audio::PlaySound("short", 0.5f);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_FALSE(Audio::PlaySound("short"));  // both effect voices are busy
  auto music = Audio::PlayMusic("theme");
  ASSERT_TRUE(music);  // the music has a voice of its own
  Audio::SetCategoryVolume("FX", 0.3f);

  EXPECT_TRUE(
      WaitUntil([&] { return !a.IsPlaying() && !b.IsPlaying(); }, 5.0, Audio::Update, kStep));
  EXPECT_TRUE(Audio::PlaySound("short"));  // a voice is free again
  EXPECT_TRUE(music.IsPlaying());          // music loops past its length
  EXPECT_EQ(Audio::CurrentMusicId(), "theme");
  Audio::PauseMusic();
  EXPECT_TRUE(Audio::IsMusicPaused());
  Audio::ResumeMusic();
  Audio::StopMusic();
  EXPECT_FALSE(music.IsPlaying());

  // A replaced clip is released while the device stays open.
  auto old = Audio::PlaySound("short");
  ASSERT_TRUE(Audio::AddSound("short", ToneClip(0.05, kRate), {"FX", 1.0f, false}));
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_TRUE(Audio::PlaySound("short"));

  Audio::CloseDevice();
  ASSERT_NE(Audio::nullBackend(), nullptr);
  EXPECT_TRUE(Audio::PlaySound("short"));  // the sounds stay registered
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SdlAudioBackendTest, AnUnknownDriverWithoutFallbackLeavesTheNullBackend) {
  engine::AudioDeviceOptions options;
  options.driver = "no-such-driver";
  options.fallBackToDummy = false;
  EXPECT_FALSE(Audio::OpenDevice(options));
  EXPECT_NE(Audio::nullBackend(), nullptr);
  EXPECT_TRUE(log_.ContainsError("Sound device not opened"));
}

TEST_F(SdlAudioBackendTest, AnUnknownDriverFallsBackToTheSilentOne) {
  engine::AudioDeviceOptions options;
  options.driver = "no-such-driver";
  ASSERT_TRUE(Audio::OpenDevice(options));
  auto* device = dynamic_cast<engine::SdlAudioBackend*>(&Audio::backend());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->driver(), "dummy");
  EXPECT_TRUE(log_.ContainsWarning("No sound device"));
}

}  // namespace
