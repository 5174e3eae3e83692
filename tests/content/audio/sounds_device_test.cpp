// Every sound of the game through the real mixer, on SDL's silent driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/audio/sounds.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "tests/support/fixtures.h"

namespace {

using engine::Audio;

// Audio is static state shared by every test in the process, so it is reset on both sides. The log
// capture lives as long as the fixture and so covers everything from opening the device to
// stopping the music.
class SoundsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Audio::Reset(); }
  void TearDown() override { Audio::Reset(); }
  engine::LogCapture log_;
};

TEST_F(SoundsDeviceTest, EverySoundPlaysToItsEndOnTheSilentDriver) {
  engine::AudioDeviceOptions options;
  options.driver = "dummy";
  ASSERT_TRUE(Audio::OpenDevice(options));
  ASSERT_EQ(content::RegisterSounds(), static_cast<int>(content::SoundRecipes().size()));

  std::vector<engine::SoundHandle> effects;
  engine::SoundHandle music;
  double longest = 0.0;
  for (const content::SoundRecipe& r : content::SoundRecipes()) {
    SCOPED_TRACE(std::string(r.id));
    // Each new track takes over the one music handle, so only the last is checked below. Music
    // lengths stay out of `longest`, which bounds the wait for the effects alone.
    if (r.category == "BGM") {
      music = Audio::PlayMusic(r.id);
      ASSERT_TRUE(music);
      EXPECT_EQ(Audio::CurrentMusicId(), r.id);
      continue;
    }
    effects.push_back(Audio::PlaySound(r.id));
    ASSERT_TRUE(effects.back());
    EXPECT_TRUE(effects.back().IsPlaying());
    longest = std::max(longest, Audio::Clip(r.id)->Seconds());
  }

  // The silent driver consumes the samples in real time.
  auto anyPlaying = [&] {
    for (auto& e : effects)
      if (e.IsPlaying()) return true;
    return false;
  };
  // The limit leaves slack for a slow machine: with a longest effect of 1.5 s it is 1.5 * 4 + 2 =
  // 8 s.
  velmora::test::WaitUntil([&] { return !anyPlaying(); }, longest * 4 + 2.0, Audio::Update);
  EXPECT_FALSE(anyPlaying());
  EXPECT_TRUE(music.IsPlaying());
  Audio::PauseMusic();
  EXPECT_TRUE(Audio::IsMusicPaused());
  Audio::ResumeMusic();
  Audio::StopMusic();
  EXPECT_FALSE(Audio::CurrentMusic());
  EXPECT_TRUE(log_.Errors().empty());
  EXPECT_TRUE(log_.Warnings().empty());
}

}  // namespace
