/*
 * Plays music and effects through SoundManager and checks the outcome in the records of a silent
 * audio backend. Volumes are stored as preferences, which the manager reads when it is attached
 * and again in UpdateOption. It then passes them on to the audio categories and keeps an on/off
 * flag for music and another for effects. A test that depends on stored settings must therefore
 * save them before it creates the manager. Play calls return a handle that tests false when
 * nothing was started.
 */
#include "game/screens/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/storage/preference_store.h"
#include "game/app/preference.h"
#include "tests/support/fixtures.h"
#include "tests/support/tone_clip.h"

namespace {

using engine::Audio;
using velmora::test::ToneClip;

// The audio system and the preference store are shared by the whole process, so both are reset
// before and after each test. Otherwise a volume saved by one test would be read by the next.
class SoundManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::PreferenceStore::ResetDefault();
    Audio::Reset();
    // Stand-ins for the game's clips, with the categories and volumes the game gives them.
    Audio::AddSound("bgm_ingame", ToneClip(2.0), {"BGM", 1.0f, false});
    Audio::AddSound("bgm_other", ToneClip(2.0), {"BGM", 1.0f, false});
    Audio::AddSound("sfx_click", ToneClip(0.05), {"FX", 1.0f, false});
    Audio::AddSound("sfx_get_coin", ToneClip(0.3), {"FX_INGAME", 0.7f, false});
    Audio::AddSound("sfx_get_reward", ToneClip(0.3), {"FX_CARD", 1.0f, false});
    for (const char* id : {"sfx_attack_1", "sfx_attack_2", "sfx_attack_3", "sfx_damage_1",
                           "sfx_damage_2", "sfx_damage_3"})
      Audio::AddSound(id, ToneClip(0.1), {"FX_INGAME", 0.6f, false});
  }
  void TearDown() override {
    Audio::Reset();
    engine::PreferenceStore::ResetDefault();
    WorldTest::TearDown();
  }

  // Not part of SetUp, because attaching the component reads the stored volumes and some tests
  // have to save theirs first.
  SoundManager* Create() {
    return engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  }
  engine::NullAudioBackend& null() { return *Audio::nullBackend(); }
  size_t Plays() { return null().plays().size(); }
  // Needs at least one recorded play, as back() on an empty list is undefined.
  const engine::NullAudioBackend::PlayRecord& Last() { return null().plays().back(); }
};

// A missing setting counts as full volume. A stored 0 switches that kind of sound off, and the
// values above 0 used here leave it on.
TEST_F(SoundManagerTest, AttachingReadsBothVolumesFromTheSettings) {
  struct Case {
    const char* name;
    float bgm, sfx;  // < 0: not stored
    float music, effects;
    bool onBGM, onSFX;
  };
  const Case cases[] = {
      {"fresh install", -1, -1, 1.0f, 1.0f, true, true},
      {"music off, effects half", 0.0f, 0.5f, 0.0f, 0.5f, false, true},
      {"effects off", 0.3f, 0.0f, 0.3f, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's settings, so that a negative entry really means nothing is stored.
    Preference::Clear();
    if (c.bgm >= 0) Preference::SavePreference(Pref::BGM_V, c.bgm);
    if (c.sfx >= 0) Preference::SavePreference(Pref::SFX_V, c.sfx);
    SoundManager* sound = Create();
    ASSERT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(sound->onBGM, c.onBGM);
    EXPECT_EQ(sound->onSFX, c.onSFX);
    EXPECT_FALSE(sound->isSilence);
    EXPECT_FLOAT_EQ(Audio::CategoryVolume("BGM"), c.music);
    for (const char* category : {"FX", "FX_CARD", "FX_INGAME"})
      EXPECT_FLOAT_EQ(Audio::CategoryVolume(category), c.effects) << category;
    // The old manager has to go before the next case, so that the new one can become the instance.
    engine::DestroyImmediate(sound->gameObject());
    EXPECT_EQ(SoundManager::Instance(), nullptr);
  }
}

TEST_F(SoundManagerTest, ChangedSettingsApplyOnlyWhenTheOptionsAreReadAgain) {
  SoundManager* sound = Create();
  Preference::SavePreference(Pref::SFX_V, 0.0f);
  // Saving the preference alone changes nothing, because the manager works from the values it read
  // when it was attached.
  EXPECT_TRUE(sound->onSFX);
  EXPECT_TRUE(sound->PlaySFX(SoundFX::sfx_click));
  sound->UpdateOption();
  EXPECT_FALSE(sound->onSFX);
  EXPECT_FLOAT_EQ(Audio::CategoryVolume("FX"), 0.0f);
  EXPECT_FALSE(sound->PlaySFX(SoundFX::sfx_click));
}

TEST_F(SoundManagerTest, WithMusicOffNoMusicStartsButEffectsStillPlay) {
  Preference::SavePreference(Pref::BGM_V, 0.0f);
  SoundManager* sound = Create();
  EXPECT_FALSE(sound->PlayBGM(SoundBGM::bgm_ingame));
  EXPECT_FALSE(sound->PlayBGM("bgm_ingame"));
  EXPECT_FALSE(Audio::CurrentMusic());
  // Neither form of the call reached the backend, so the music was refused and not merely played
  // at zero volume.
  EXPECT_EQ(Plays(), 0u);
  EXPECT_TRUE(sound->PlaySFX(SoundFX::sfx_click));
  EXPECT_EQ(Last().id, "sfx_click");

  sound->SetBGMVolumn(0.4f);  // music comes back with its volume
  EXPECT_TRUE(sound->onBGM);
  ASSERT_TRUE(sound->PlayBGM(SoundBGM::bgm_ingame));
  // The clip's own volume of 1.0 times the category's 0.4.
  EXPECT_FLOAT_EQ(Last().gain, 0.4f);
}

TEST_F(SoundManagerTest, TheSameMusicIsNotRestartedButOtherMusicReplacesIt) {
  SoundManager* sound = Create();
  auto first = sound->PlayBGM(SoundBGM::bgm_ingame);
  ASSERT_TRUE(first);
  EXPECT_TRUE(Last().music);
  EXPECT_FLOAT_EQ(Last().volume, 1.0f);
  const int voice = Last().voice;
  Frames(30);
  // Asking again for the current music gives an empty handle and leaves the first handle playing.
  // Both the enum and the text form are recognised as the same track.
  EXPECT_FALSE(sound->PlayBGM(SoundBGM::bgm_ingame));
  EXPECT_FALSE(sound->PlayBGM("bgm_ingame"));
  EXPECT_EQ(Plays(), 1u);
  EXPECT_TRUE(first.IsPlaying());
  // 30 frames are half a second. A restart would have put the position back near 0.
  EXPECT_NEAR(null().voice(voice)->position, 0.5, 1e-6);  // it ran on from where it was

  sound->PauseBGM();  // paused music is still the current music
  EXPECT_FALSE(sound->PlayBGM(SoundBGM::bgm_ingame));
  sound->UnPauseBGM();

  // Starting another track ends the first without a separate stop.
  auto other = sound->PlayBGM("bgm_other");
  ASSERT_TRUE(other);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(Audio::CurrentMusicId(), "bgm_other");
  sound->StopBGM();
  EXPECT_FALSE(Audio::CurrentMusic());
  EXPECT_TRUE(sound->PlayBGM(SoundBGM::bgm_ingame));  // after a stop it starts again
}

TEST_F(SoundManagerTest, PauseAndUnPauseHoldTheMusicWhereItWas) {
  SoundManager* sound = Create();
  auto music = sound->PlayBGM(SoundBGM::bgm_ingame);
  Frames(12);
  sound->PauseBGM();
  EXPECT_TRUE(Audio::IsMusicPaused());
  const double at = null().voice(Last().voice)->position;
  // Two seconds, the full length of the clip, so music that was still running would have moved on.
  // The position has to be exactly the same.
  Frames(120);
  EXPECT_DOUBLE_EQ(null().voice(Last().voice)->position, at);
  sound->UnPauseBGM();
  EXPECT_FALSE(Audio::IsMusicPaused());
  EXPECT_TRUE(music.IsPlaying());
  // Still a single play, so the music was resumed and not started again.
  EXPECT_EQ(Plays(), 1u);
}

TEST_F(SoundManagerTest, SilenceModePlaysEffectsQuietlyUnlessForced) {
  SoundManager* sound = Create();
  sound->Silence(true);
  EXPECT_TRUE(sound->isSilence);
  struct Case {
    const char* name;
    std::function<engine::SoundHandle()> play;
    const char* id;
    float volume;
  };
  // Silence replaces the clip's own volume with 0.2 and does not scale it: the coin sound,
  // normally 0.7, also plays at 0.2. Forcing it, or using the call without silence, brings back
  // the clip's own 0.7 or 1.0.
  const Case cases[] = {
      {"click", [&] { return sound->PlaySFX(SoundFX::sfx_click); }, "sfx_click", 0.2f},
      {"by identifier", [&] { return sound->PlaySFX("sfx_get_coin"); }, "sfx_get_coin", 0.2f},
      {"forced", [&] { return sound->PlaySFX(SoundFX::sfx_get_coin, true); }, "sfx_get_coin", 0.7f},
      {"without silence", [&] { return sound->PlaySFXWithoutSilence("sfx_click"); }, "sfx_click",
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.play());
    EXPECT_EQ(Last().id, c.id);
    EXPECT_FLOAT_EQ(Last().volume, c.volume);
  }
  sound->Silence(false);
  sound->PlayButtonClick();
  EXPECT_FLOAT_EQ(Last().volume, 1.0f);
}

TEST_F(SoundManagerTest, EffectsAtHalfVolumeSetAllThreeCategoriesAndStillPlay) {
  SoundManager* sound = Create();
  sound->SetSFXVolumn(0.5f);
  EXPECT_TRUE(sound->onSFX);
  // The gain is the clip's volume times the category's, so the coin sound gives 0.7 * 0.5 = 0.35.
  // The three sounds belong to three different categories, which shows that each of them was set.
  const std::map<SoundFX, float> gains = {
      {SoundFX::sfx_click, 0.5f}, {SoundFX::sfx_get_coin, 0.35f}, {SoundFX::sfx_get_reward, 0.5f}};
  for (auto [sfx, gain] : gains) {
    ASSERT_TRUE(sound->PlaySFX(sfx)) << SoundFXName(sfx);
    EXPECT_FLOAT_EQ(Last().gain, gain) << SoundFXName(sfx);
  }
  EXPECT_FLOAT_EQ(Audio::CategoryVolume("BGM"), 1.0f);
}

TEST_F(SoundManagerTest, WithEffectsOffNoEffectPlaysAnyWay) {
  Preference::SavePreference(Pref::SFX_V, 0.0f);
  SoundManager* sound = Create();
  sound->Silence(true);
  EXPECT_FALSE(sound->PlaySFX(SoundFX::sfx_click));
  // The force argument gets past silence mode but not past effects being switched off.
  EXPECT_FALSE(sound->PlaySFX(SoundFX::sfx_click, true));
  EXPECT_FALSE(sound->PlaySFX("sfx_click"));
  EXPECT_FALSE(sound->PlaySFXWithoutSilence("sfx_click"));
  sound->PlayButtonClick();
  sound->PlayAttack();
  sound->PlayDamage();
  EXPECT_EQ(Plays(), 0u);
  EXPECT_TRUE(sound->PlayBGM(SoundBGM::bgm_ingame));  // music is not an effect
}

TEST_F(SoundManagerTest, ShortcutsPlayTheirSoundsAndDrawAttacksAndHitsAtRandom) {
  SoundManager* sound = Create();
  sound->PlayButtonClick();
  EXPECT_EQ(Last().id, "sfx_click");
  sound->PlayCancel();
  // The count is still 1 from the button click, so PlayCancel started nothing.
  EXPECT_EQ(Plays(), 1u);

  // A fixed seed makes the draws the same on every run, so the counts below cannot fail by chance.
  engine::Random::InitState(7);
  std::map<std::string, int> attacks, hits;
  for (int i = 0; i < 300; ++i) {
    sound->PlayAttack();
    // Last() is read straight after each call, before the next sound replaces it as the latest
    // record.
    ++attacks[Last().id];
    sound->PlayDamage();
    ++hits[Last().id];
  }
  EXPECT_EQ(attacks.size(), 3u);
  EXPECT_EQ(hits.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    // 300 draws over three sounds average 100 each. More than 60 leaves room for an uneven spread
    // but still catches a sound that is hardly ever drawn.
    EXPECT_GT(attacks["sfx_attack_" + std::to_string(n)], 60);
    EXPECT_GT(hits["sfx_damage_" + std::to_string(n)], 60);
  }
  EXPECT_TRUE(log().Errors().empty());
}

TEST_F(SoundManagerTest, StopSFXStopsThatSoundOnly) {
  SoundManager* sound = Create();
  auto coin = sound->PlaySFX(SoundFX::sfx_get_coin);
  // A second copy of the same sound, started by its text identifier. Stopping the sound through
  // the enum must end both copies.
  auto coin2 = sound->PlaySFX("sfx_get_coin");
  auto reward = sound->PlaySFX(SoundFX::sfx_get_reward);
  auto music = sound->PlayBGM(SoundBGM::bgm_ingame);
  sound->StopSFX(SoundFX::sfx_get_coin);
  EXPECT_FALSE(coin.IsPlaying());
  EXPECT_FALSE(coin2.IsPlaying());
  EXPECT_TRUE(reward.IsPlaying());
  // Stopping by text identifier works the same way, and the music plays on through both stops.
  sound->StopSFX("sfx_get_reward");
  EXPECT_FALSE(reward.IsPlaying());
  EXPECT_TRUE(music.IsPlaying());
}

}  // namespace
