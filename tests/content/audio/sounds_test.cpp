/*
 * Renders the sound recipes to clips in memory and checks their length, loudness, ends,
 * repeatability and difference from each other, then registers them with the audio system, plays
 * them and exports them. The first three tests work on the recipe table alone and need no audio
 * system. The last two run in a world fixture that resets audio around each test, because
 * registration changes state shared by the whole process. Where music and effects are held to
 * different rules, the prefix of the identifier tells them apart.
 */
#include "content/audio/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "game/app/sound_enums.h"
#include "tests/support/fixtures.h"

namespace {

using engine::AudioClip;

struct Stats {
  double seconds;
  double peak;  // of full scale
  double rms;
  int fullScale;  // samples at the limit of 16 bits: a sign of clipping
  double first, last;
};

// Samples are divided by 32767, so 16384 becomes about 0.5. The clip must hold at least one
// sample: front() and back() are undefined on an empty vector and the mean would divide by zero,
// so the caller asserts that first.
Stats Measure(const AudioClip& c) {
  Stats s{c.Seconds(), 0, 0, 0, 0, 0};
  double sum = 0;
  for (int16_t v : c.samples) {
    const double x = v / 32767.0;
    s.peak = std::max(s.peak, std::abs(x));
    sum += x * x;
    // The lower test takes in both -32767 and -32768, the one value whose scaled size is slightly
    // above 1.
    if (v >= 32767 || v <= -32767) ++s.fullScale;
  }
  s.rms = std::sqrt(sum / static_cast<double>(c.samples.size()));
  s.first = c.samples.front() / 32767.0;
  s.last = c.samples.back() / 32767.0;
  return s;
}

bool IsMusic(std::string_view id) {
  return id.substr(0, 4) == "bgm_";
}

TEST(SoundsTest, EveryClipIsShortAudibleAndFreeOfClipping) {
  for (const content::SoundRecipe& r : content::SoundRecipes()) {
    SCOPED_TRACE(std::string(r.id));
    const AudioClip clip = r.make();
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.sampleRate, 44100);
    const Stats s = Measure(clip);
    if (IsMusic(r.id)) {
      EXPECT_GE(s.seconds, 8.0);
      EXPECT_LE(s.seconds, 30.0);
      // The loop point joins without a jump.
      EXPECT_LT(std::abs(s.last - s.first), 0.02);
    } else {
      EXPECT_GE(s.seconds, 0.02);
      EXPECT_LE(s.seconds, 2.5);
      // No click at the start or the end.
      EXPECT_LT(std::abs(s.first), 0.01);
      EXPECT_LT(std::abs(s.last), 0.01);
    }
    EXPECT_EQ(s.fullScale, 0);
    // 0.9 of full scale is a sample of about 29490, which leaves headroom below the 16-bit limit.
    EXPECT_LE(s.peak, 0.9);
    EXPECT_GE(s.peak, 0.3);
    EXPECT_GE(s.rms, 0.03);
  }
}

TEST(SoundsTest, ClipsAreTheSameOnEveryStartAndDistinctFromEachOther) {
  std::vector<AudioClip> clips;
  for (const content::SoundRecipe& r : content::SoundRecipes()) {
    clips.push_back(r.make());
    // The recipe runs a second time and must give identical samples, so one that drew on a clock
    // or an unseeded random source would fail here.
    EXPECT_EQ(clips.back().samples, r.make().samples) << r.id;
  }
  const auto recipes = content::SoundRecipes();
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j) {
      // Normalised correlation over the common length: near 1 would mean the same sound.
      const size_t n = std::min(clips[i].samples.size(), clips[j].samples.size());
      // The sums are doubles because a single product of two 16-bit samples can reach about
      // 1.07e9, and a few of those overflow a 32-bit integer.
      double ab = 0, aa = 0, bb = 0;
      for (size_t k = 0; k < n; ++k) {
        const double a = clips[i].samples[k], b = clips[j].samples[k];
        ab += a * b;
        aa += a * a;
        bb += b * b;
      }
      // Dividing by both energies takes loudness out: a copy at half volume has ab = 0.5 * aa and
      // bb = 0.25 * aa, which still gives 1. The absolute value catches an inverted copy too.
      EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.9) << recipes[i].id << " vs " << recipes[j].id;
    }
}

TEST(SoundsTest, TheIdentifiersAreExactlyTheGamesSoundNames) {
  std::set<std::string> names;
  // Tries numbers instead of listing enumerators, so a new sound joins the check by itself as long
  // as its value stays below 1000.
  for (int v = -1; v < 1000; ++v) {
    if (const std::string n = SoundFXName(static_cast<SoundFX>(v)); !n.empty() && n != "NONE")
      names.insert(n);
    if (const std::string n = SoundBGMName(static_cast<SoundBGM>(v)); !n.empty() && n != "NONE")
      names.insert(n);
  }
  std::set<std::string> ids;
  for (const content::SoundRecipe& r : content::SoundRecipes()) ids.insert(std::string(r.id));
  EXPECT_EQ(ids, names);
  EXPECT_EQ(ids.size(), content::SoundRecipes().size());  // no identifier twice
}

class SoundsRegistrationTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Audio::Reset();
  }
  void TearDown() override {
    engine::Audio::Reset();
    WorldTest::TearDown();
  }
};

TEST_F(SoundsRegistrationTest, RegisteringMakesEverySoundPlayableInItsCategory) {
  const std::set<std::string> categories = {"BGM", "FX", "FX_CARD", "FX_INGAME"};
  const int registered = content::RegisterSounds();
  ASSERT_EQ(registered, static_cast<int>(content::SoundRecipes().size()));
  for (const content::SoundRecipe& r : content::SoundRecipes()) {
    SCOPED_TRACE(std::string(r.id));
    const engine::SoundOptions* o = engine::Audio::Options(r.id);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->category == "BGM", IsMusic(r.id));
    EXPECT_TRUE(categories.count(o->category));
    EXPECT_GT(o->volume, 0.0f);
    EXPECT_LE(o->volume, 1.0f);
    auto h = IsMusic(r.id) ? engine::Audio::PlayMusic(r.id) : engine::Audio::PlaySound(r.id);
    EXPECT_TRUE(h);
  }
  // One recorded play for each recipe, music included, shows that no play call above was dropped.
  EXPECT_EQ(engine::Audio::nullBackend()->plays().size(), content::SoundRecipes().size());
  EXPECT_FALSE(content::SynthesizeSound("sfx_missing"));
  EXPECT_TRUE(log().Errors().empty());
}

TEST_F(SoundsRegistrationTest, ExportWritesEveryClipAsAWaveFile) {
  velmora::test::TempDir dir;
  EXPECT_EQ(content::ExportSounds(dir.str() + "/sounds"),
            static_cast<int>(content::SoundRecipes().size()));
  // One file stands for the format: decoding it must give back exactly the samples of a freshly
  // made clip.
  const std::string file = velmora::test::ReadFile(dir.str() + "/sounds/sfx_click.wav");
  auto clip = engine::DecodeWav(std::vector<uint8_t>(file.begin(), file.end()));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples, content::SynthesizeSound("sfx_click")->samples);
}

}  // namespace
