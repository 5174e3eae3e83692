#include "engine/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace {

using engine::Audio;

engine::AudioClip Tone(double seconds) {
  engine::AudioClip clip;
  clip.samples.resize(static_cast<size_t>(seconds * clip.sampleRate));
  for (size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = static_cast<int16_t>(6000 * std::sin(0.05 * static_cast<double>(i)));
  return clip;
}

// Waits in real time (the silent driver plays at the device's pace) until `done` holds.
template <class F>
bool WaitFor(F done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Audio::Update(0.005);
  }
  return true;
}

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

  ASSERT_TRUE(Audio::AddSound("short", Tone(0.1), {"FX", 1.0f, false}));
  ASSERT_TRUE(Audio::AddSound("theme", Tone(0.1), {"BGM", 1.0f, false}));

  auto a = Audio::PlaySound("short");
  auto b = Audio::PlaySound("short", 0.5f);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_FALSE(Audio::PlaySound("short"));  // both effect voices are busy
  auto music = Audio::PlayMusic("theme");
  ASSERT_TRUE(music);  // the music has a voice of its own
  Audio::SetCategoryVolume("FX", 0.3f);

  EXPECT_TRUE(WaitFor([&] { return !a.IsPlaying() && !b.IsPlaying(); }, 5.0));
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
  ASSERT_TRUE(Audio::AddSound("short", Tone(0.05), {"FX", 1.0f, false}));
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
