/*
 * Drives the static Audio interface on top of the null backend, which records plays and keeps
 * voice states that can be read back without a sound device. The fixture registers four tone clips
 * after a reset. Tests then play them and let time pass with Frames, or by updating the backend
 * directly. They compare three views of the same play: the handle that Audio returned, the entry
 * in the backend's record and the state of its voice. The record is in playing order, so a test
 * must know how many plays came before the one it looks up.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/null_audio_backend.h"
#include "tests/support/fixtures.h"
#include "tests/support/tone_clip.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::NullAudioBackend;
using engine::SoundOptions;
using velmora::test::ToneClip;

class AudioTest : public velmora::test::WorldTest {
 protected:
  // Audio's state is static and outlives a fixture object, so it is reset before and after each
  // test. The sounds are chosen to tell rules apart: 0.8 for "blip" shows whether its own volume
  // was used, and "theme" and "march" are registered as not looping, so any looping must come from
  // PlayMusic.
  void SetUp() override {
    WorldTest::SetUp();
    Audio::Reset();
    Audio::AddSound("blip", ToneClip(0.5), SoundOptions{"FX", 0.8f, false});
    Audio::AddSound("hum", ToneClip(0.5), SoundOptions{"AMBIENT", 1.0f, true});
    Audio::AddSound("theme", ToneClip(1.0), SoundOptions{"BGM", 1.0f, false});
    Audio::AddSound("march", ToneClip(1.0), SoundOptions{"BGM", 1.0f, false});
  }
  void TearDown() override {
    Audio::Reset();
    WorldTest::TearDown();
  }
  NullAudioBackend& null() { return *Audio::nullBackend(); }
  // The index counts plays since the record was last cleared; it is not a voice number. Two
  // indices can lead to the same voice once a voice has been reused. Nothing is checked here, so
  // that play must exist.
  const NullAudioBackend::VoiceState& VoiceOf(int index) {
    return *null().voice(null().plays()[index].voice);
  }
};

TEST_F(AudioTest, PlayVolumeIsTheSoundsOwnOrTheGivenOneTimesItsCategory) {
  struct Case {
    const char* name;
    float category;
    float explicitVolume;  // < 0: none given
    float volume;
    float gain;
  };
  // A given volume replaces the configured one instead of scaling it: 0.2 stays 0.2, not 0.8 * 0.2
  // = 0.16. It is limited to 1 before the category is applied, so 3.0 becomes 1.0. The gain is
  // then volume times category, as in 0.8 * 0.5 = 0.4.
  const Case cases[] = {
      {"configured", 1.0f, -1.0f, 0.8f, 0.8f},
      {"configured, half category", 0.5f, -1.0f, 0.8f, 0.4f},
      {"given", 1.0f, 0.2f, 0.2f, 0.2f},
      {"given, half category", 0.5f, 0.2f, 0.2f, 0.1f},
      {"given above full", 1.0f, 3.0f, 1.0f, 1.0f},
      {"muted category", 0.0f, -1.0f, 0.8f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Audio::SetCategoryVolume("FX", c.category);
    // The plays of earlier cases would otherwise still be counted, and the size check below would
    // fail from the second case on.
    null().ClearPlays();
    auto h = c.explicitVolume < 0 ? Audio::PlaySound("blip")
                                  : Audio::PlaySound("blip", c.explicitVolume);
    ASSERT_TRUE(h);
    ASSERT_EQ(null().plays().size(), 1u);
    const auto& p = null().plays().back();
    EXPECT_EQ(p.id, "blip");
    EXPECT_EQ(p.category, "FX");
    EXPECT_FLOAT_EQ(p.volume, c.volume);
    EXPECT_FLOAT_EQ(p.gain, c.gain);
    EXPECT_FALSE(p.music);
    // The handle reports the volume before the category is applied, so a muted category still
    // reads 0.8 here.
    EXPECT_FLOAT_EQ(h.volume(), c.volume);
  }
}

TEST_F(AudioTest, CategoryVolumeReachesVoicesAlreadyPlayingInThatCategoryOnly) {
  Audio::PlaySound("blip");
  Audio::PlaySound("hum");
  Audio::PlayMusic("theme");
  Audio::SetCategoryVolume("FX", 0.5f);
  EXPECT_FLOAT_EQ(VoiceOf(0).gain, 0.4f);
  EXPECT_FLOAT_EQ(VoiceOf(1).gain, 1.0f);
  EXPECT_FLOAT_EQ(VoiceOf(2).gain, 1.0f);
  Audio::SetCategoryVolume("BGM", 0.25f);
  EXPECT_FLOAT_EQ(VoiceOf(2).gain, 0.25f);
}

TEST_F(AudioTest, CategoryVolumesAreClampedAndUnknownCategoriesReadFull) {
  EXPECT_FALSE(Audio::HasCategory("FX_CARD"));
  EXPECT_FLOAT_EQ(Audio::CategoryVolume("FX_CARD"), 1.0f);
  // Comparisons with NaN are false, so a plain limit to 0..1 could let it through; it has to come
  // out as 0.
  const std::pair<float, float> cases[] = {
      {0.3f, 0.3f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (auto [in, out] : cases) {
    Audio::SetCategoryVolume("FX_CARD", in);
    EXPECT_FLOAT_EQ(Audio::CategoryVolume("FX_CARD"), out) << in;
  }
  EXPECT_TRUE(Audio::HasCategory("FX_CARD"));
}

TEST_F(AudioTest, EffectsEndWithTheirClipAndLoopingOnesPlayOn) {
  auto blip = Audio::PlaySound("blip");
  auto hum = Audio::PlaySound("hum");
  Frames(28);  // 0.47 s
  EXPECT_TRUE(blip.IsPlaying());
  EXPECT_TRUE(Audio::IsSoundPlaying("blip"));
  EXPECT_EQ(Audio::PlayingCount(), 2);
  Frames(4);  // 0.53 s
  EXPECT_FALSE(blip.IsPlaying());
  EXPECT_FALSE(Audio::IsSoundPlaying("blip"));
  EXPECT_TRUE(hum.IsPlaying());
  // Two more seconds are four lengths of the 0.5 s clip, so "hum" can only still be playing
  // because it loops.
  Frames(120);
  EXPECT_TRUE(hum.IsPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 1);
}

TEST_F(AudioTest, MusicLoopsUntilStoppedAndNewMusicReplacesTheOld) {
  EXPECT_FALSE(Audio::CurrentMusic());
  EXPECT_EQ(Audio::CurrentMusicId(), "");
  auto theme = Audio::PlayMusic("theme");
  ASSERT_TRUE(theme);
  EXPECT_TRUE(null().plays().back().music);
  EXPECT_TRUE(null().plays().back().loop);
  EXPECT_FLOAT_EQ(null().plays().back().volume, 1.0f);
  Frames(200);  // over three times the clip
  EXPECT_TRUE(theme.IsPlaying());
  EXPECT_EQ(Audio::CurrentMusicId(), "theme");

  auto march = Audio::PlayMusic("march");
  EXPECT_FALSE(theme.IsPlaying());
  EXPECT_TRUE(march.IsPlaying());
  EXPECT_EQ(Audio::CurrentMusicId(), "march");
  EXPECT_EQ(Audio::CurrentMusic().voice(), march.voice());

  Audio::StopMusic();
  EXPECT_FALSE(march.IsPlaying());
  EXPECT_FALSE(Audio::CurrentMusic());
  Audio::StopMusic();  // nothing to stop
}

TEST_F(AudioTest, PausedMusicHoldsItsPlaceUntilResumed) {
  Audio::PauseMusic();  // no music: nothing happens
  EXPECT_FALSE(Audio::IsMusicPaused());

  auto theme = Audio::PlayMusic("theme");
  Frames(30);
  Audio::PauseMusic();
  // The position is copied as a number because VoiceOf returns a reference to live state, which
  // would compare equal to itself. The 300 frames that follow are 5 s, five times the clip, so a
  // voice that ran on or ended would show.
  const double at = VoiceOf(0).position;
  Frames(300);
  EXPECT_TRUE(Audio::IsMusicPaused());
  EXPECT_TRUE(theme.IsPlaying());
  EXPECT_EQ(Audio::CurrentMusicId(), "theme");
  EXPECT_DOUBLE_EQ(VoiceOf(0).position, at);
  EXPECT_EQ(null().plays().size(), 1u);  // resuming is not a new play

  Audio::ResumeMusic();
  EXPECT_FALSE(Audio::IsMusicPaused());
  Frames(6);
  // Six frames of 1/60 s are 0.1 s. The music was paused about 0.5 s into a 1 s clip, so the
  // position does not wrap round in between.
  EXPECT_NEAR(VoiceOf(0).position, at + 0.1, 1e-6);
  EXPECT_EQ(null().plays().size(), 1u);

  Audio::PauseMusic();
  auto march = Audio::PlayMusic("march");  // new music starts unpaused
  EXPECT_FALSE(Audio::IsMusicPaused());
  EXPECT_FALSE(VoiceOf(1).paused);
}

TEST_F(AudioTest, StopSoundStopsEveryVoiceOfThatIdentifierOnly) {
  auto a = Audio::PlaySound("blip");
  auto b = Audio::PlaySound("blip");
  auto hum = Audio::PlaySound("hum");
  auto theme = Audio::PlayMusic("theme");
  Audio::StopSound("blip");
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_FALSE(null().voice(null().plays()[0].voice)->playing);
  EXPECT_FALSE(null().voice(null().plays()[1].voice)->playing);
  EXPECT_TRUE(hum.IsPlaying());
  EXPECT_TRUE(theme.IsPlaying());
  // Music is stopped by its identifier as well, which also clears the current music.
  Audio::StopSound("theme");
  EXPECT_FALSE(Audio::CurrentMusic());
  Audio::StopSound("nothing");
}

TEST_F(AudioTest, AnOldHandleDoesNotReachTheVoiceThatReusedItsPlace) {
  auto first = Audio::PlaySound("blip");
  // The voice ends inside the backend before the toolkit's next frame has seen it.
  null().Update(1.0);
  auto second = Audio::PlaySound("blip");
  // The test only means something if both plays got the same voice number. That number then cannot
  // tell them apart, yet the old handle must neither stop the new play nor report it as its own.
  ASSERT_EQ(null().plays()[0].voice, null().plays()[1].voice);
  first.Stop();
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FALSE(first.IsPlaying());
}

TEST_F(AudioTest, UnknownSoundsAndBadRegistrationsAreRefusedWithAnErrorLine) {
  EXPECT_FALSE(Audio::PlaySound("nope"));
  EXPECT_FALSE(Audio::PlaySound("nope", 0.5f));
  EXPECT_FALSE(Audio::PlayMusic("nope"));
  EXPECT_EQ(log().Errors().size(), 1u);  // once per identifier, not once per call
  EXPECT_TRUE(log().HasError("Unknown sound: nope"));
  EXPECT_TRUE(null().plays().empty());

  EXPECT_FALSE(Audio::AddSound("", ToneClip(0.1)));
  EXPECT_FALSE(Audio::AddSound("empty", AudioClip{}));
  EXPECT_FALSE(Audio::HasSound("empty"));
  EXPECT_TRUE(log().ContainsError("empty"));
}

TEST_F(AudioTest, ReplacingASoundStopsItsVoicesAndPlaysTheNewClip) {
  auto old = Audio::PlaySound("blip");
  ASSERT_TRUE(Audio::AddSound("blip", ToneClip(2.0), SoundOptions{"FX", 0.5f, false}));
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_DOUBLE_EQ(Audio::Clip("blip")->Seconds(), 2.0);
  auto fresh = Audio::PlaySound("blip");
  EXPECT_FLOAT_EQ(null().plays().back().volume, 0.5f);
  // One second is longer than the replaced clip of 0.5 s and shorter than the new one of 2 s, so a
  // voice still playing must be using the new clip.
  Frames(60);
  EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(AudioTest, SoundsSurviveASwitchOfBackend) {
  auto before = Audio::PlayMusic("theme");
  NullAudioBackend& fresh = Audio::UseNullBackend();
  EXPECT_EQ(&fresh, Audio::nullBackend());
  EXPECT_FALSE(before.IsPlaying());  // voices do not move across
  EXPECT_TRUE(Audio::PlaySound("blip"));
  EXPECT_TRUE(Audio::PlayMusic("theme"));
  // The new backend starts with an empty record: two plays, without the one made before the
  // switch.
  EXPECT_EQ(fresh.plays().size(), 2u);
}

TEST_F(AudioTest, TheRecordOfPlaysStaysBounded) {
  // Stopping each play at once keeps voices from piling up, so only the record can grow, to ten
  // plays past its limit.
  for (size_t i = 0; i < NullAudioBackend::kMaxRecords + 10; ++i) {
    Audio::PlaySound("blip");
    Audio::StopSound("blip");
  }
  EXPECT_EQ(null().plays().size(), NullAudioBackend::kMaxRecords);
  EXPECT_EQ(Audio::PlayingCount(), 0);
}

}  // namespace
