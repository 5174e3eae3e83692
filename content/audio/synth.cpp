/*
 * Turns formulas into sample buffers. The voice functions each return one sound as a list of
 * floats, a Track adds such voices up at their start times, and Finish makes the clip. Where a
 * pitch can move, phase is counted in cycles from 0 to 1 and advanced sample by sample. Filters
 * and random generators live inside a single call, so equal arguments give equal samples.
 */
#include "content/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {
namespace {

// Softens the step of a saw or square wave at its edges (polynomial band-limited step), which
// keeps the bright waves from sounding harsh.
double PolyBlep(double t, double dt) {
  // t is the position in the cycle and dt the step per sample. The correction is -1 just after the
  // jump and +1 just before it, so a saw falling from 1 to -1 passes through 0. With dt 0.01 and t
  // 0.005 it is -0.25, lifting the saw from -0.99 to -0.74. dt must stay below 0.5, or the two
  // zones overlap.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

float Oscillator(Wave wave, double phase, double dt, engine::RandomState& rng) {
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2.0 * kPi * phase));
    case Wave::Triangle:
      return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw:
      return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      v += PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
      return static_cast<float>(v);
    }
    case Wave::Noise:
      return rng.Range(-1.0f, 1.0f);
  }
  return 0.0f;
}

double Wrap(double phase) {
  return phase - std::floor(phase);
}

// Pitch and filter sweeps move every kControl samples (under half a millisecond).
constexpr size_t kControl = 16;

size_t Count(double seconds, int rate) {
  // Rounding up gives a positive duration at least one sample: 0.002 s at 44100 is 88.2, so 89.
  // Zero or less gives an empty voice, which Mix skips.
  return seconds > 0.0 ? static_cast<size_t>(std::ceil(seconds * rate)) : 0;
}

}  // namespace

double NoteHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double Envelope::At(double t, double length) const {
  auto held = [this](double u) {
    if (u < 0.0) return 0.0;
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) {
      const double x = 1.0 - u / decay;
      return sustain + (1.0 - sustain) * x * x;
    }
    return sustain;
  };
  if (t < length) return held(t);
  if (release <= 0.0) return 0.0;
  // The release falls from the level reached at the note's end, even in mid-attack, so there is no
  // jump. Halfway through, x is 0.5 and a quarter of that level is left.
  const double x = 1.0 - (t - length) / release;
  return x <= 0.0 ? 0.0 : held(length) * x * x;
}

void Filter::SetCutoff(double hz, int rate) {
  // The tangent runs off to infinity at half the rate, so the cutoff stops at 0.45 of it, 19845 Hz
  // at 44100. Only the coefficients change and the filter's memory stays, so a sweep does not
  // restart it. Call this before the first Process: with zero coefficients a low-pass or band-pass
  // gives silence.
  const double fc = std::clamp(hz, 10.0, 0.45 * rate);
  const double g = std::tan(kPi * fc / rate);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Filter::Process(float x) {
  // v1 is the band-pass and v2 the low-pass result. ic1_ and ic2_ carry over to the next sample,
  // so samples must come in order and a filter serves one voice.
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode_) {
    case Mode::LowPass:
      return static_cast<float>(v2);
    case Mode::BandPass:
      return static_cast<float>(k_ * v1);  // gain 1 at the centre
    case Mode::HighPass:
      return static_cast<float>(x - k_ * v1 - v2);
  }
  return 0.0f;
}

Track::Track(double seconds, bool loop, int rate)
    : rate_(rate), loop_(loop), samples_(Count(seconds, rate), 0.0f) {}

void Track::Mix(double start, const std::vector<float>& voice, float gain) {
  if (voice.empty()) return;
  const size_t at = static_cast<size_t>(std::max(0.0, std::round(start * rate_)));
  if (loop_) {
    const size_t size = samples_.size();
    if (size == 0) return;
    // In runs that stay inside the buffer, wrapping at its end.
    for (size_t i = 0, pos = at % size; i < voice.size();) {
      // With 10 samples in the buffer, a voice of 5 placed at 8 goes in as a run of 2 and then,
      // from 0, a run of 3.
      const size_t run = std::min(voice.size() - i, size - pos);
      for (size_t k = 0; k < run; ++k) samples_[pos + k] += voice[i + k] * gain;
      i += run;
      pos = 0;
    }
    return;
  }
  if (samples_.size() < at + voice.size()) samples_.resize(at + voice.size(), 0.0f);
  for (size_t i = 0; i < voice.size(); ++i) samples_[at + i] += voice[i] * gain;
}

void Track::Echo(double delay, float feedback, float mix) {
  // The copy is needed because Mix writes to samples_ and may resize it, and later repeats would
  // pick up earlier ones.
  const std::vector<float> dry = samples_;
  float level = mix;
  // Quiet repeats are cut off: mix 0.25 with feedback 0.3 gives 0.25, 0.075 and 0.0225, then
  // 0.00675 ends it. The limit of 16 stops a feedback of 1 or more.
  for (int tap = 1; tap <= 16 && level > 0.01f; ++tap, level *= feedback)
    Mix(delay * tap, dry, level);
}

engine::AudioClip Track::Finish(float peak) const {
  std::vector<float> out = samples_;
  float top = 0.0f;
  for (float s : out) top = std::max(top, std::abs(s));
  if (top > 0.0f) {
    const float scale = peak / top;
    for (float& s : out) s *= scale;
  }
  if (!loop_ && !out.empty()) {
    // Drop the inaudible end of the tail, then fade both ends.
    const float floor = peak * 1e-3f;
    size_t end = out.size();
    while (end > 1 && std::abs(out[end - 1]) < floor) --end;
    out.resize(end);
    // The fades are at most 89 and 662 samples at 44100, and the quarter limit keeps them apart in
    // a very short sound. A loop skips them, since fading would leave a dip at the seam.
    const size_t in = std::min(out.size() / 4, Count(0.002, rate_));
    const size_t fade = std::min(out.size() / 4, Count(0.015, rate_));
    for (size_t i = 0; i < in; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < fade; ++i)
      out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  return engine::AudioClip::FromFloat(out, rate_);
}

std::vector<float> Render(const Note& note, int rate) {
  const size_t n = Count(note.length + note.amp.Tail(), rate);
  std::vector<float> out(n);
  engine::RandomState rng(note.seed);
  Filter filter(Filter::Mode::LowPass, 0.8);
  double phase1 = 0.0, phase2 = 0.25;
  double dt1 = 0.0;
  const double detune = std::pow(2.0, note.detune / 1200.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    if (i % kControl == 0) {
      double hz = note.hz;
      if (note.hzEnd > 0.0 && note.glide > 0.0)
        hz *= std::pow(note.hzEnd / note.hz, std::min(t / note.glide, 1.0));
      if (note.vibratoHz > 0.0 && t > note.vibratoDelay) {
        const double depth = note.vibratoCents * std::min((t - note.vibratoDelay) / 0.1, 1.0);
        hz *= std::pow(2.0, depth * std::sin(2.0 * kPi * note.vibratoHz * t) / 1200.0);
      }
      dt1 = hz / rate;
      // cutoffDecay must be above zero even when cutoffPeak is 0, as 0 / 0 at t = 0 is not a
      // number.
      filter.SetCutoff(note.cutoff + note.cutoffPeak * std::exp(-t / note.cutoffDecay), rate);
    }
    float v = Oscillator(note.wave, phase1, dt1, rng);
    phase1 = Wrap(phase1 + dt1);
    if (note.detune != 0.0) {
      const double dt2 = dt1 * detune;
      v = 0.5f * (v + Oscillator(note.layer, phase2, dt2, rng));
      phase2 = Wrap(phase2 + dt2);
    }
    out[i] = static_cast<float>(filter.Process(v) * note.amp.At(t, note.length));
  }
  return out;
}

std::vector<float> Bell(double hz, double seconds, double ratio, double index, int rate) {
  const size_t n = Count(seconds, rate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = t / seconds;
    const double strike = std::min(t / 0.002, 1.0);
    // The factor 1 - x brings the level down to zero at the end, so a bell needs no release; the 2
    // ms strike ramp avoids a click at the start.
    const double amp = strike * std::exp(-4.5 * x) * (1.0 - x);
    const double mod = index * std::exp(-6.0 * x) * std::sin(2.0 * kPi * hz * ratio * t);
    out[i] = static_cast<float>(amp * std::sin(2.0 * kPi * hz * t + mod));
  }
  return out;
}

std::vector<float> Swish(double fromHz, double toHz, double seconds, double q, uint32_t seed,
                         int rate) {
  const size_t n = Count(seconds, rate);
  std::vector<float> out(n);
  engine::RandomState rng(seed);
  Filter band(Filter::Mode::BandPass, q);
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    // Both frequencies must be above zero. The sweep moves by equal ratios: 700 to 3800 Hz passes
    // about 1631 Hz halfway.
    if (i % kControl == 0) band.SetCutoff(fromHz * std::pow(toHz / fromHz, x), rate);
    const double env = x < 0.3 ? x / 0.3 : std::pow(1.0 - (x - 0.3) / 0.7, 2.0);
    out[i] = static_cast<float>(band.Process(rng.Range(-1.0f, 1.0f)) * env);
  }
  return out;
}

std::vector<float> Thump(double fromHz, double toHz, double seconds, int rate) {
  const size_t n = Count(seconds, rate);
  std::vector<float> out(n);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = t / seconds;
    const double hz = toHz + (fromHz - toHz) * std::exp(-t / (seconds * 0.12));
    const double amp = std::min(t / 0.001, 1.0) * std::exp(-3.0 * x) * (1.0 - x);
    out[i] = static_cast<float>(amp * std::sin(2.0 * kPi * phase));
    // Summing small steps keeps the wave continuous while the pitch falls; an angle taken from the
    // current hz times t would give the wrong pitch.
    phase = Wrap(phase + hz / rate);
  }
  return out;
}

std::vector<float> NoiseBurst(double seconds, Filter::Mode mode, double cutoffHz, double q,
                              uint32_t seed, int rate) {
  const size_t n = Count(seconds, rate);
  std::vector<float> out(n);
  engine::RandomState rng(seed);
  Filter filter(mode, q);
  // Set once, as the band does not move. It has to precede the loop, because the filter starts
  // with zero coefficients.
  filter.SetCutoff(cutoffHz, rate);
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    const double amp = std::exp(-5.0 * x) * (1.0 - x);
    out[i] = static_cast<float>(filter.Process(rng.Range(-1.0f, 1.0f)) * amp);
  }
  return out;
}

}  // namespace content::synth
