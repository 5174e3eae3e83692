/*
 * Builds each sound effect and the battle music from synthesised voices. A recipe function opens a
 * Track, renders voices with the synth helpers, mixes them in at their start times and ends with
 * Finish, which sets the loudest sample and turns the buffer into a clip. Echo has to come after
 * the mixes it should repeat, as it copies what the track holds at that moment. The table near the
 * end ties identifiers to these functions, and lookup, registration and export all walk it.
 */
#include "content/audio/sounds.h"

#include <array>
#include <filesystem>

#include "content/audio/synth.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace content {
namespace {

using engine::AudioClip;
using namespace synth;
using Mode = Filter::Mode;

// --- instruments

Note Brass(double midi, double length) {
  // Two saws 7 cents apart beat slowly against each other. The filter opens at 1000 + 2600 = 3600
  // Hz and closes toward 1000, which gives the bright start. Vibrato waits 0.2 s, so a 0.08 s
  // note, gone after its 0.12 s release, never gets any.
  return {.wave = Wave::Saw,
          .hz = NoteHz(midi),
          .length = length,
          .amp = {0.03, 0.15, 0.7, 0.12},
          .detune = 7.0,
          .layer = Wave::Saw,
          .cutoff = 1000.0,
          .cutoffPeak = 2600.0,
          .cutoffDecay = 0.15,
          .vibratoHz = 5.5,
          .vibratoCents = 12.0,
          .vibratoDelay = 0.2};
}

Note Lead(double midi, double length) {
  return {.wave = Wave::Triangle,
          .hz = NoteHz(midi),
          .length = length,
          .amp = {0.01, 0.15, 0.6, 0.08},
          .detune = 5.0,
          .layer = Wave::Saw,
          .cutoff = 2200.0,
          .cutoffPeak = 2200.0,
          .cutoffDecay = 0.1,
          .vibratoHz = 5.0,
          .vibratoCents = 10.0,
          .vibratoDelay = 0.2};
}

Note Bass(double midi, double length) {
  // Without detune Render runs a single oscillator. The short release fits BattleTheme, where 0.22
  // s held plus 0.03 s fills an eighth of 0.25 s exactly.
  return {.wave = Wave::Saw,
          .hz = NoteHz(midi),
          .length = length,
          .amp = {0.005, 0.12, 0.5, 0.03},
          .cutoff = 380.0,
          .cutoffPeak = 900.0,
          .cutoffDecay = 0.08};
}

Note Pad(double midi, double length) {
  return {.wave = Wave::Triangle,
          .hz = NoteHz(midi),
          .length = length,
          .amp = {0.15, 0.5, 0.7, 0.3},
          .detune = 8.0,
          .layer = Wave::Triangle,
          .cutoff = 1500.0};
}

// --- interface and rewards

AudioClip Click() {
  Track t(0.06);
  // The level is back at zero after 0.001 + 0.035 s, before the 0.04 s note ends, so the release
  // has nothing left to fade.
  const Note tock{.wave = Wave::Triangle,
                  .hz = 1400.0,
                  .hzEnd = 900.0,
                  .glide = 0.02,
                  .length = 0.04,
                  .amp = {0.001, 0.035, 0.0, 0.005},
                  .cutoff = 5000.0};
  t.Mix(0.0, Render(tock));
  t.Mix(0.0, NoiseBurst(0.008, Mode::BandPass, 4000.0, 1.5, 11), 0.35f);
  return t.Finish(0.5f);
}

AudioClip GetCoin() {
  Track t(0.5);
  const Note first{.wave = Wave::Square,
                   .hz = NoteHz(83),  // B5
                   .length = 0.07,
                   .amp = {0.002, 0.06, 0.5, 0.01},
                   .cutoff = 6000.0};
  const Note second{.wave = Wave::Square,
                    .hz = NoteHz(88),  // E6, ringing on
                    .length = 0.35,
                    .amp = {0.002, 0.35, 0.0, 0.05},
                    .cutoff = 6000.0};
  t.Mix(0.0, Render(first), 0.6f);
  t.Mix(0.07, Render(second), 0.6f);
  t.Mix(0.07, Bell(NoteHz(100), 0.4, 1.4, 1.0), 0.25f);
  t.Echo(0.09, 0.3f, 0.25f);
  return t.Finish(0.7f);
}

AudioClip GetReward() {
  Track t(1.2);
  constexpr std::array<int, 6> kRise = {84, 86, 88, 91, 93, 96};  // C6 pentatonic up to C7
  for (size_t i = 0; i < kRise.size(); ++i)
    t.Mix(0.055 * static_cast<double>(i), Bell(NoteHz(kRise[i]), 0.5, 3.5, 1.8), 0.5f);
  // 0.33 s is the next step after the six bells (6 x 0.055), so the closing octave lands in time
  // with the run. These bells ring until 1.23 s, and the track grows past its 1.2 s to hold them.
  t.Mix(0.33, Bell(NoteHz(96), 0.9, 3.5, 1.5), 0.6f);
  t.Mix(0.33, Bell(NoteHz(84), 0.9, 2.0, 1.0), 0.5f);
  Note pad = Pad(72, 0.5);
  pad.amp = {0.05, 0.4, 0.3, 0.3};
  t.Mix(0.3, Render(pad), 0.25f);
  pad.hz = NoteHz(79);
  t.Mix(0.3, Render(pad), 0.2f);
  t.Echo(0.11, 0.35f, 0.3f);
  return t.Finish(0.75f);
}

// --- the wave

AudioClip WaveStart() {
  Track t(1.0);
  // Gains only set the balance between voices, since Finish rescales the sum. This pickup rings
  // until 0.16 + 0.12 = 0.28 s and so overlaps the octave that enters at 0.2 s.
  t.Mix(0.0, Render(Brass(67, 0.16)), 0.8f);  // G4
  t.Mix(0.2, Render(Brass(72, 0.5)), 0.9f);   // C5
  t.Mix(0.2, Render(Brass(60, 0.5)), 0.5f);   // C4
  t.Mix(0.0, Thump(140.0, 55.0, 0.35), 0.9f);
  t.Mix(0.2, Thump(120.0, 50.0, 0.5), 1.0f);
  t.Mix(0.2, NoiseBurst(0.25, Mode::HighPass, 5000.0, 0.7, 21), 0.15f);
  t.Echo(0.12, 0.25f, 0.2f);
  return t.Finish(0.8f);
}

AudioClip WaveClear() {
  Track t(2.0);
  constexpr std::array<int, 3> kRun = {72, 76, 79};  // C5 E5 G5
  for (size_t i = 0; i < kRun.size(); ++i) {
    const double at = 0.11 * static_cast<double>(i);
    t.Mix(at, Render(Brass(kRun[i], 0.08)), 0.7f);
    t.Mix(at, Thump(110.0, 65.0, 0.3), 0.4f);
  }
  constexpr std::array<int, 4> kChord = {72, 76, 79, 84};  // C major, C6 on top
  for (int midi : kChord) t.Mix(0.36, Render(Brass(midi, 0.9)), 0.45f);
  t.Mix(0.36, Thump(100.0, 50.0, 0.6), 1.0f);
  t.Mix(0.36, NoiseBurst(0.7, Mode::HighPass, 6000.0, 0.7, 31), 0.12f);
  t.Mix(0.40, Bell(NoteHz(96), 0.6), 0.15f);
  t.Mix(0.52, Bell(NoteHz(100), 0.6), 0.12f);
  t.Mix(0.64, Bell(NoteHz(103), 0.6), 0.1f);
  t.Echo(0.15, 0.3f, 0.25f);
  return t.Finish(0.85f);
}

// --- the battle

AudioClip Attack1() {
  Track t(0.2);
  t.Mix(0.0, Swish(700.0, 3800.0, 0.18, 2.0, 101));
  return t.Finish(0.75f);
}

AudioClip Attack2() {
  Track t(0.15);
  t.Mix(0.0, Swish(1500.0, 5500.0, 0.12, 2.5, 102));
  t.Mix(0.02, Swish(2500.0, 7000.0, 0.08, 3.0, 112), 0.4f);
  return t.Finish(0.75f);
}

AudioClip Attack3() {
  Track t(0.3);
  t.Mix(0.0, Swish(500.0, 2600.0, 0.24, 1.5, 103));
  // A modulator at 1.41 times the pitch gives partials outside the harmonic series, which the ear
  // takes as metal.
  t.Mix(0.06, Bell(2300.0, 0.2, 1.41, 3.0), 0.25f);
  return t.Finish(0.75f);
}

AudioClip Damage1() {
  Track t(0.2);
  t.Mix(0.0, Thump(170.0, 55.0, 0.16));
  t.Mix(0.0, NoiseBurst(0.04, Mode::LowPass, 2500.0, 0.7, 201), 0.6f);
  return t.Finish(0.8f);
}

AudioClip Damage2() {
  Track t(0.15);
  t.Mix(0.0, Thump(230.0, 80.0, 0.12));
  t.Mix(0.0, NoiseBurst(0.05, Mode::BandPass, 1200.0, 1.2, 202), 0.8f);
  return t.Finish(0.8f);
}

AudioClip Damage3() {
  Track t(0.3);
  t.Mix(0.0, Thump(130.0, 42.0, 0.26));
  t.Mix(0.0, NoiseBurst(0.06, Mode::LowPass, 1500.0, 0.7, 203), 0.5f);
  t.Mix(0.005, Bell(620.0, 0.15, 2.76, 2.0), 0.15f);
  return t.Finish(0.8f);
}

// --- music: eight bars at 120 beats a minute in A minor, Am F C G twice, seamless loop

struct Step {
  int midi;
  double beats;
};

AudioClip BattleTheme() {
  constexpr double kBeat = 0.5;
  constexpr int kBars = 8;
  constexpr double kLength = kBars * 4 * kBeat;
  // 16 s long. As a looping track it keeps that length: tails of the last bar wrap onto the first
  // instead of extending it.
  Track music(kLength, true);

  constexpr std::array<std::array<int, 3>, 4> kChords = {{
      {57, 60, 64},  // Am
      {53, 57, 60},  // F
      {60, 64, 67},  // C
      {55, 59, 62},  // G
  }};
  // One octave below the lowest note of the chord in the same place; the two tables must stay in
  // step.
  constexpr std::array<int, 4> kRoots = {45, 41, 48, 43};

  for (int bar = 0; bar < kBars; ++bar) {
    const double at = bar * 4 * kBeat;
    const int chord = bar % 4;
    // Held for 1.9 s plus 0.3 s of release, so a chord still fades for 0.2 s under the next one.
    for (int midi : kChords[chord]) music.Mix(at, Render(Pad(midi, 4 * kBeat - 0.1)), 0.1f);
    for (int e = 0; e < 8; ++e) {
      const int midi = kRoots[chord] + (e == 7 ? 12 : 0);
      music.Mix(at + e * kBeat / 2, Render(Bass(midi, kBeat / 2 - 0.03)), 0.35f);
    }
    // Drums: kick on one and three (and the off-beat before three every other bar), snare on
    // two and four, hats on every eighth, a snare fill closing the loop.
    const uint32_t seed = 1000 + static_cast<uint32_t>(bar) * 16;
    music.Mix(at, Thump(150.0, 48.0, 0.3), 0.9f);
    music.Mix(at + 2 * kBeat, Thump(150.0, 48.0, 0.3), 0.9f);
    if (bar % 2 == 1) music.Mix(at + 1.5 * kBeat, Thump(150.0, 48.0, 0.25), 0.6f);
    // Seed offsets 1 and 3 are the snares, 4 to 11 the hats and 13 to 15 the fill. All stay below
    // the 16 between bars, so no two bursts of the theme share a seed.
    for (int beat : {1, 3}) {
      music.Mix(at + beat * kBeat, NoiseBurst(0.16, Mode::BandPass, 2200.0, 0.9, seed + beat),
                0.45f);
      music.Mix(at + beat * kBeat, Thump(220.0, 160.0, 0.1), 0.3f);
    }
    for (int e = 0; e < 8; ++e)
      music.Mix(at + e * kBeat / 2,
                NoiseBurst(0.04, Mode::HighPass, 8000.0, 0.7, seed + 4 + static_cast<uint32_t>(e)),
                e % 2 ? 0.16f : 0.1f);
    // Three hits at beats 3.25, 3.5 and 3.75, with gains growing from 0.28 to 0.44, push into the
    // first bar when the loop restarts.
    if (bar == kBars - 1)
      for (int s = 1; s < 4; ++s)
        music.Mix(
            at + (3.0 + s * 0.25) * kBeat,
            NoiseBurst(0.1, Mode::BandPass, 2000.0, 0.9, seed + 12 + static_cast<uint32_t>(s)),
            0.2f + 0.08f * static_cast<float>(s));
  }

  // Each row is one bar and must add up to 4 beats, 32 in all. A wrong sum would shift later notes
  // off their chords, and notes past the end would wrap to the start.
  constexpr Step kMelody[] = {
      {76, 1},   {81, .5}, {79, .5}, {76, 1},  {74, .5}, {72, .5},  // Am
      {72, 1},   {74, .5}, {76, .5}, {77, 1},  {76, .5}, {74, .5},  // F
      {76, 1.5}, {79, .5}, {84, 1},  {83, .5}, {79, .5},            // C
      {74, 2},   {71, 1},  {74, 1},                                 // G
      {76, .5},  {76, .5}, {81, 1},  {83, .5}, {84, .5}, {83, 1},   // Am
      {81, 1},   {77, .5}, {81, .5}, {84, 1},  {81, 1},             // F
      {79, 1},   {76, .5}, {79, .5}, {84, .5}, {83, .5}, {79, 1},   // C
      {83, 1},   {81, .5}, {79, .5}, {74, 1},  {71, 1},             // G
  };
  // The melody gets its own track so that the echo repeats it alone, without drums and bass. It
  // has the same length and also loops, so late repeats wrap in time with the music.
  Track lead(kLength, true);
  double beat = 0.0;
  for (const Step& s : kMelody) {
    lead.Mix(beat * kBeat, Render(Lead(s.midi, s.beats * kBeat * 0.9)), 0.3f);
    beat += s.beats;
  }
  lead.Echo(0.75 * kBeat, 0.3f, 0.22f);
  music.Mix(0.0, lead.samples());
  return music.Finish(0.6f);
}

// The volume travels beside the clip and is not multiplied into its samples. Identifiers should be
// unique, as SynthesizeSound takes the first match.
constexpr SoundRecipe kRecipes[] = {
    {"bgm_ingame", "BGM", 1.0f, &BattleTheme},
    {"sfx_click", "FX", 1.0f, &Click},
    {"sfx_get_coin", "FX_INGAME", 0.7f, &GetCoin},
    {"sfx_wave_clear", "FX_INGAME", 1.0f, &WaveClear},
    {"sfx_wave_start", "FX_INGAME", 1.0f, &WaveStart},
    {"sfx_get_reward", "FX_CARD", 1.0f, &GetReward},
    {"sfx_attack_1", "FX_INGAME", 0.6f, &Attack1},
    {"sfx_attack_2", "FX_INGAME", 0.6f, &Attack2},
    {"sfx_attack_3", "FX_INGAME", 0.6f, &Attack3},
    {"sfx_damage_1", "FX_INGAME", 0.6f, &Damage1},
    {"sfx_damage_2", "FX_INGAME", 0.6f, &Damage2},
    {"sfx_damage_3", "FX_INGAME", 0.6f, &Damage3},
};

}  // namespace

std::span<const SoundRecipe> SoundRecipes() {
  return kRecipes;
}

// Renders the whole clip again on each call, so a caller that needs a sound repeatedly should keep
// the result.
std::optional<AudioClip> SynthesizeSound(std::string_view id) {
  for (const SoundRecipe& r : kRecipes)
    if (r.id == id) return r.make();
  return std::nullopt;
}

// The full set is rendered here and then, the 16 s theme included. Entries that AddSound turns
// down are left out of the count but do not stop the rest.
int RegisterSounds() {
  int count = 0;
  for (const SoundRecipe& r : kRecipes) {
    engine::SoundOptions options;
    options.category = std::string(r.category);
    options.volume = r.volume;
    if (engine::Audio::AddSound(std::string(r.id), r.make(), options)) ++count;
  }
  return count;
}

// The error_code overload reports a failed creation without throwing, and an existing folder is no
// failure. Files hold the clips as Finish left them; the table's volume is not applied.
int ExportSounds(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int count = 0;
  for (const SoundRecipe& r : kRecipes) {
    const std::string path =
        (std::filesystem::path(folder) / (std::string(r.id) + ".wav")).string();
    if (engine::WriteWavFile(path, r.make())) ++count;
  }
  return count;
}

}  // namespace content
