#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"

// Small building blocks for the game's sounds: a mixing track, oscillators, a filter, envelopes
// and a few ready-made instruments. Everything is deterministic: noise comes from seeded
// generators, so a sound is the same on every start.
namespace content::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack, decay to the sustain level, hold for the rest of the note, release after its end.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.0;
  double release = 0.05;
  // The level at `t` seconds into a note that is held for `length` seconds.
  double At(double t, double length) const;
  double Tail() const { return release; }
};

// A state-variable filter (trapezoidal integration; stable for any cutoff below Nyquist).
class Filter {
 public:
  enum class Mode { LowPass, BandPass, HighPass };
  explicit Filter(Mode mode = Mode::LowPass, double q = 0.707) : mode_(mode), k_(1.0 / q) {}
  // Moving the cutoff costs a tangent, so voices move it every few samples, not every one.
  void SetCutoff(double hz, int rate = kSampleRate);
  float Process(float x);

 private:
  Mode mode_;
  double k_;
  double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// A mixing buffer. Sounds are added at a start time; a looping track wraps what runs past its
// end back to its start, so the loop point is seamless.
class Track {
 public:
  explicit Track(double seconds, bool loop = false, int rate = kSampleRate);

  int rate() const { return rate_; }
  double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }

  // Mixes `voice` in at `start` seconds, scaled by `gain`.
  void Mix(double start, const std::vector<float>& voice, float gain = 1.0f);
  // A feedback echo: each repeat `delay` seconds later and `feedback` times as loud.
  void Echo(double delay, float feedback, float mix);
  // Scales to the given peak and, unless looping, fades the first and last milliseconds so the
  // sound never starts or stops with a click.
  engine::AudioClip Finish(float peak) const;

 private:
  int rate_;
  bool loop_;
  std::vector<float> samples_;
};

// One pitched note of a subtractive voice: oscillators through a low-pass filter whose cutoff
// follows its own envelope.
struct Note {
  Wave wave = Wave::Saw;
  double hz = 440.0;
  double hzEnd = 0.0;  // when set, the pitch glides there over `glide` seconds
  double glide = 0.0;
  double length = 0.2;  // held seconds (the release comes on top)
  Envelope amp;
  double detune = 0.0;      // cents of a second, detuned oscillator; 0: none
  Wave layer = Wave::Sine;  // the second oscillator's wave when detuned
  double cutoff = 8000.0;   // filter cutoff at rest
  double cutoffPeak = 0.0;  // added at the attack, falling back over cutoffDecay seconds
  double cutoffDecay = 0.1;
  double vibratoHz = 0.0;
  double vibratoCents = 0.0;
  double vibratoDelay = 0.15;
  uint32_t seed = 1;  // for Wave::Noise
};
std::vector<float> Render(const Note& note, int rate = kSampleRate);

// A bell or chime by frequency modulation: bright at the strike, mellowing as it rings.
std::vector<float> Bell(double hz, double seconds, double ratio = 3.5, double index = 2.5,
                        int rate = kSampleRate);

// Filtered noise whose band sweeps from `fromHz` to `toHz`, swelling in and out: a swish.
std::vector<float> Swish(double fromHz, double toHz, double seconds, double q, uint32_t seed,
                         int rate = kSampleRate);

// A drum body: a sine whose pitch falls quickly from `fromHz` to `toHz`.
std::vector<float> Thump(double fromHz, double toHz, double seconds, int rate = kSampleRate);

// A short burst of noise through a filter (snare wires, hats, the crunch of a hit).
std::vector<float> NoiseBurst(double seconds, Filter::Mode mode, double cutoffHz, double q,
                              uint32_t seed, int rate = kSampleRate);

}  // namespace content::synth
