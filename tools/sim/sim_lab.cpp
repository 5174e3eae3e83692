/*
 * Plays the simulation for a range of seeds and reduces the results to bands, medians and
 * percentiles. With one job RunSimSeeds calls RunSimSeed in a plain loop; with more it forks
 * children that draw seed indices from a counter in shared memory and send each result through a
 * pipe as one line of text. EncodeSimRun and DecodeSimRun define that line and must change
 * together. The parent files each result under its index, so the order does not depend on which
 * child was faster. The statistics functions work only on finished results and can be called in
 * any order.
 */
#include "tools/sim/sim_lab.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/data/data_manager.h"
#include "tools/sim/sim_saves.h"

SimRunResult RunSimSeed(const ServerSpecData& spec, uint32_t seed, const SimLabOptions& options) {
  SimRunResult r;
  r.seed = seed;
  // The battle's log lines (sounds without clips, rewards without popups) are not the output.
  engine::Log::SetConsoleEnabled(false);
  {
    // Declared before the sim, so it is destroyed after it; the sim only gets a raw pointer. A
    // null player is allowed: then there are no popups and no purchases. The inner block ends
    // before the console is switched back on, so the sim's destruction is silent too.
    std::unique_ptr<SimPlayer> player = MakeSimPlayer(options.player);
    BattleSim::Options o;
    o.seed = seed;
    o.popups = player && player->UsesScreens();
    o.sessionSeconds = options.sessionMinutes * 60.0;
    o.awaySeconds = options.awayHours * 3600.0;
    BattleSim sim(spec, o);
    sim.SetPlayer(player.get());
    BattleSim::StopAt stop;
    // Hours win over waves: when both are set, options.waves is not looked at.
    if (options.hours > 0.0)
      stop.seconds = options.hours * 3600.0;
    else
      stop.waves = options.waves;
    r.waves = sim.Play(stop);
    r.waveAtMinute = sim.waveAtMinute();
    // The clock is read through a static engine call, not from the sim, so it is taken while this
    // seed's battle still exists.
    r.seconds = engine::Time::time();
    r.awaySeconds = sim.awaySeconds();
    r.finalWave = sim.data()->Wave();
    r.coins = sim.data()->Coin();
    r.jewels = sim.data()->Jewel();
    r.saves = sim.saves() ? sim.saves()->count() : 0;
    // The kind is used directly as an index, so every kind must stay below SimRunResult::KINDS.
    if (player)
      for (const SimPurchase& p : player->purchases()) ++r.purchases[static_cast<size_t>(p.kind)];
    sim.SetPlayer(nullptr);
  }
  engine::Log::SetConsoleEnabled(true);
  return r;
}

// --- one result as a line of text ---------------------------------------------------------

namespace {

// Splits text at spaces without copying it, so the viewed text must outlive the object. Next stops
// at a line break and does not step over it, so reads after one get an empty token and fail; AtEnd
// alone skips line breaks.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}
  template <class T>
  bool Read(T& value) {
    std::string_view t = Next();
    if (t.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
      std::string s(t);  // strtod reads the shortest round-trip form back exactly
      char* end = nullptr;
      errno = 0;
      value = static_cast<T>(std::strtod(s.c_str(), &end));
      return errno == 0 && end == s.c_str() + s.size();
    } else {
      auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
      return ec == std::errc() && p == t.data() + t.size();
    }
  }
  bool Expect(std::string_view word) { return Next() == word; }
  bool AtEnd() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n')) ++pos_;
    return pos_ == text_.size();
  }

 private:
  std::string_view Next() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\n') ++pos_;
    return text_.substr(start, pos_ - start);
  }
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

// Doubles are written in fmt's shortest form that reads back to the same value. The minutes and
// waves lists are preceded by their length, as in "minutes 3 1 2 4"; the purchases have no length
// because their number is fixed. No line break is added here: RunChild appends it and the parent
// splits on it.
std::string EncodeSimRun(const SimRunResult& r) {
  std::string s = fmt::format("seed {} seconds {} away {} final {} coins {} jewels {} saves {} purchases",
                              r.seed, r.seconds, r.awaySeconds, r.finalWave, r.coins, r.jewels, r.saves);
  for (int n : r.purchases) s += fmt::format(" {}", n);
  s += fmt::format(" minutes {}", r.waveAtMinute.size());
  for (int w : r.waveAtMinute) s += fmt::format(" {}", w);
  s += fmt::format(" waves {}", r.waves.size());
  // Eleven values per fight, in the order DecodeSimRun reads them. A SimWave field left out here
  // would be lost only with several jobs, because a single job never goes through the text.
  for (const SimWave& w : r.waves)
    s += fmt::format(" {} {} {} {} {} {} {} {} {} {} {}", w.number, w.victory ? 1 : 0, w.stalled ? 1 : 0,
                     w.seconds, w.alliesLeft, w.enemiesLeft, w.coinsPaid, w.coinsSpent, w.jewelsEarned,
                     w.jewelsSpent, w.startedAt);
  return s;
}

// Clears r first, and on failure leaves it partly filled, so r counts only when the answer is
// true.
bool DecodeSimRun(std::string_view text, SimRunResult& r) {
  r = SimRunResult{};
  Tokens t(text);
  size_t n = 0;
  if (!(t.Expect("seed") && t.Read(r.seed) && t.Expect("seconds") && t.Read(r.seconds) && t.Expect("away") &&
        t.Read(r.awaySeconds) && t.Expect("final") && t.Read(r.finalWave) && t.Expect("coins") &&
        t.Read(r.coins) && t.Expect("jewels") && t.Read(r.jewels) && t.Expect("saves") && t.Read(r.saves) &&
        t.Expect("purchases")))
    return false;
  for (int& k : r.purchases)
    if (!t.Read(k)) return false;
  if (!t.Expect("minutes") || !t.Read(n)) return false;
  r.waveAtMinute.resize(n);
  for (int& w : r.waveAtMinute)
    if (!t.Read(w)) return false;
  if (!t.Expect("waves") || !t.Read(n)) return false;
  r.waves.resize(n);
  for (SimWave& w : r.waves) {
    // Read as integers because std::from_chars has no overload for bool.
    int victory = 0, stalled = 0;
    if (!(t.Read(w.number) && t.Read(victory) && t.Read(stalled) && t.Read(w.seconds) && t.Read(w.alliesLeft) &&
          t.Read(w.enemiesLeft) && t.Read(w.coinsPaid) && t.Read(w.coinsSpent) && t.Read(w.jewelsEarned) &&
          t.Read(w.jewelsSpent) && t.Read(w.startedAt)))
      return false;
    w.victory = victory != 0;
    w.stalled = stalled != 0;
  }
  // Anything left over makes the line invalid, which also catches a writer that puts out more
  // values than are read here.
  return t.AtEnd();
}

// --- many seeds in several processes -------------------------------------------------------

namespace {

// A write to a pipe may take only part of the data or be interrupted by a signal, so it is
// repeated from where it stopped until everything is out.
bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A child: takes the next seed from the shared counter until none is left, and writes each
// result as "index encoded-result" on its own line.
[[noreturn]] void RunChild(const ServerSpecData& spec, const SimLabOptions& options,
                           const std::vector<uint32_t>& seeds, std::atomic<int>* next, int fd) {
  bool ok = true;
  for (;;) {
    // fetch_add hands each index to exactly one child. Every child overshoots once before it
    // stops, so the counter ends above the number of seeds.
    int i = next->fetch_add(1);
    if (i >= static_cast<int>(seeds.size())) break;
    SimRunResult r = RunSimSeed(spec, seeds[static_cast<size_t>(i)], options);
    if (!WriteAll(fd, fmt::format("{} {}\n", i, EncodeSimRun(r)))) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  // No destructors or exit handlers: they belong to the parent's copy of the process.
  ::_exit(ok ? 0 : 1);
}

}  // namespace

bool RunSimSeeds(const ServerSpecData& spec, const SimLabOptions& options, std::vector<SimRunResult>& out,
                 std::ostream& err) {
  std::vector<uint32_t> seeds;
  // The counter is 64 bits wide: with lastSeed at 4294967295 a 32-bit one would wrap to 0 and
  // never end the loop.
  for (uint64_t s = options.firstSeed; s <= options.lastSeed; ++s) seeds.push_back(static_cast<uint32_t>(s));
  out.clear();
  // No more processes than seeds: 8 jobs for 3 seeds become 3. An empty range gives one job, and
  // so an empty result and true.
  int jobs = std::clamp(options.jobs, 1, std::max(1, static_cast<int>(seeds.size())));
  if (jobs == 1) {
    for (uint32_t s : seeds) out.push_back(RunSimSeed(spec, s, options));
    return true;
  }

  // Ordinary memory is copied by fork, which would give every child its own counter and make each
  // run all the seeds. A shared mapping stays one and the same memory in all of them.
  void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                        -1, 0);
  if (shared == MAP_FAILED) {
    err << "sim: cannot share the seed counter between processes\n";
    return false;
  }
  auto* next = new (shared) std::atomic<int>(0);
  // A child inherits a copy of any unflushed text, and a flush there would print it a second time.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);

  struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string text;
  };
  std::vector<Child> children;
  bool ok = true;
  // When a pipe or fork fails, no further children are started, but those already running are
  // still read and waited for below before the call answers false.
  for (int j = 0; j < jobs; ++j) {
    int fds[2];
    if (::pipe(fds) != 0) {
      ok = false;
      break;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      // These are inherited copies of the parent's read ends. While one stayed open here, a
      // sibling's write could not fail even after the parent had gone.
      for (const Child& c : children) ::close(c.fd);
      RunChild(spec, options, seeds, next, fds[1]);
    }
    ::close(fds[1]);
    // The parent's write end is already closed at this point, before the next fork, so no later
    // child inherits it. Otherwise the read below would never see the end of this pipe.
    if (pid < 0) {
      ::close(fds[0]);
      ok = false;
      break;
    }
    children.push_back({pid, fds[0], {}});
  }

  // Read every child's lines until each closes its end.
  size_t open = children.size();
  while (open > 0) {
    // Rebuilt each round from the pipes still open, so a closed one is not polled again.
    std::vector<pollfd> polls;
    for (const Child& c : children)
      if (c.fd >= 0) polls.push_back({c.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (const pollfd& p : polls) {
      // A hang-up also leads to a read, since data may still be waiting in the pipe; only a read
      // of 0 marks its end.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = *std::find_if(children.begin(), children.end(), [&](const Child& k) { return k.fd == p.fd; });
      char buf[65536];
      ssize_t n = ::read(c.fd, buf, sizeof buf);
      if (n > 0) {
        // One read may end in the middle of a line, so the bytes are gathered per child and split
        // into lines only after all have finished.
        c.text.append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(c.fd);
        c.fd = -1;
        --open;
      }
    }
  }
  for (Child& c : children) {
    // Still open only if poll failed. Closing it before waitpid keeps a child that is blocked in
    // write from holding up the parent forever.
    if (c.fd >= 0) ::close(c.fd);
    int status = 0;
    if (::waitpid(c.pid, &status, 0) != c.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  // The object was built by placement new, so it is destroyed by hand, and only once every child
  // has been waited for.
  next->~atomic();
  ::munmap(shared, sizeof(std::atomic<int>));

  std::vector<SimRunResult> results(seeds.size());
  std::vector<bool> have(seeds.size(), false);
  for (const Child& c : children) {
    std::istringstream lines(c.text);
    std::string line;
    while (std::getline(lines, line)) {
      // In "3 seed 7 ..." the part before the first space is the index into seeds, not the seed,
      // and the rest goes to DecodeSimRun.
      size_t space = line.find(' ');
      size_t i = 0;
      auto [p, ec] = std::from_chars(line.data(), line.data() + std::min(space, line.size()), i);
      if (ec != std::errc() || space == std::string::npos || i >= seeds.size() ||
          !DecodeSimRun(std::string_view(line).substr(space + 1), results[i])) {
        ok = false;
        continue;
      }
      have[i] = true;
    }
  }
  // A child that died early leaves gaps here even if all its lines were good. One gap fails the
  // whole call, and out stays empty.
  for (bool h : have) ok = ok && h;
  if (!ok) {
    err << "sim: a process running seeds failed\n";
    return false;
  }
  out = std::move(results);
  return true;
}

// --- statistics -----------------------------------------------------------------------------

double Percentile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  double at = q * static_cast<double>(samples.size() - 1);
  size_t lo = static_cast<size_t>(std::floor(at));
  size_t hi = std::min(lo + 1, samples.size() - 1);
  return samples[lo] + (samples[hi] - samples[lo]) * (at - static_cast<double>(lo));
}

std::vector<SimBand> SimBands(const SimRunResult& r, int band) {
  band = std::max(1, band);
  std::vector<SimBand> bands;
  for (const SimWave& w : r.waves) {
    // With bands of 10, wave 10 falls in band 0 and wave 11 in band 1. Numbers below 1 count as
    // wave 1.
    size_t b = static_cast<size_t>((std::max(1, w.number) - 1) / band);
    // Fills up any skipped bands as well, so the index always gives the wave numbers. The fillers
    // keep seeds at 0, by which the version for many runs leaves them out.
    while (bands.size() <= b) {
      SimBand nb;
      nb.first = static_cast<int>(bands.size()) * band + 1;
      nb.last = nb.first + band - 1;
      bands.push_back(nb);
    }
    SimBand& s = bands[b];
    // Stalled is tested first, so such a fight counts as a stall whatever its victory flag says.
    if (w.stalled)
      ++s.stalls;
    else if (w.victory)
      ++s.wins;
    else
      ++s.defeats;
    s.seconds += w.seconds;
    s.earned += w.coinsPaid;
    s.spent += w.coinsSpent;
    s.seeds = 1;
  }
  // Band 1 to 10 is cleared once the final wave is 11; standing at wave 10 is not enough.
  for (SimBand& s : bands) s.cleared = r.finalWave > s.last ? 1 : 0;
  return bands;
}

std::vector<SimBand> SimBands(const std::vector<SimRunResult>& runs, int band) {
  std::vector<std::vector<SimBand>> each;
  size_t count = 0;
  for (const SimRunResult& r : runs) {
    each.push_back(SimBands(r, band));
    count = std::max(count, each.back().size());
  }
  std::vector<SimBand> out(count);
  for (size_t b = 0; b < count; ++b) {
    SimBand& s = out[b];
    s.first = static_cast<int>(b) * std::max(1, band) + 1;
    s.last = s.first + std::max(1, band) - 1;
    std::vector<double> seconds, earned, spent;
    for (const std::vector<SimBand>& bands : each) {
      // A seed that never fought in this band adds nothing, not even a zero, which would pull the
      // medians down.
      if (b >= bands.size() || bands[b].seeds == 0) continue;
      const SimBand& one = bands[b];
      s.wins += one.wins;
      s.defeats += one.defeats;
      s.stalls += one.stalls;
      s.seeds += 1;
      s.cleared += one.cleared;
      seconds.push_back(one.seconds);
      earned.push_back(static_cast<double>(one.earned));
      spent.push_back(static_cast<double>(one.spent));
    }
    s.seconds = Percentile(seconds, 0.5);
    // The median of an even number of seeds may lie between two whole amounts: 5 and 8 give 6.5,
    // stored as 7.
    s.earned = std::llround(Percentile(earned, 0.5));
    s.spent = std::llround(Percentile(spent, 0.5));
  }
  return out;
}

namespace {
// The wave counters of the runs that lasted to minute m.
std::vector<double> WavesAtMinute(const std::vector<SimRunResult>& runs, size_t m) {
  std::vector<double> at;
  for (const SimRunResult& r : runs)
    if (r.waveAtMinute.size() > m) at.push_back(r.waveAtMinute[m]);
  return at;
}
}  // namespace

std::vector<SimSpread> SimSpreadByHour(const std::vector<SimRunResult>& runs) {
  std::vector<SimSpread> out;
  // Hour 2 needs entry 120, so a run with entries for minutes 0 to 119 does not count. The loop
  // ends at the first hour nobody reached. Fewer seeds may remain at later hours, so the median
  // can fall from one hour to the next.
  for (int hour = 1;; ++hour) {
    std::vector<double> at = WavesAtMinute(runs, static_cast<size_t>(hour) * 60);
    if (at.empty()) break;
    out.push_back({hour, Percentile(at, 0.1), Percentile(at, 0.5), Percentile(at, 0.9), static_cast<int>(at.size())});
  }
  return out;
}

std::vector<double> SimMedianTimeline(const std::vector<SimRunResult>& runs) {
  std::vector<double> out;
  // Stopping at the first empty minute loses nothing, because a run lacking minute m lacks all
  // later ones too. The index of the result is therefore the minute.
  for (size_t m = 0;; ++m) {
    std::vector<double> at = WavesAtMinute(runs, m);
    if (at.empty()) break;
    out.push_back(Percentile(at, 0.5));
  }
  return out;
}

std::vector<SimWaveCoins> SimCoinsPerWave(const std::vector<SimRunResult>& runs) {
  int highest = 0;
  for (const SimRunResult& r : runs)
    for (const SimWave& w : r.waves) highest = std::max(highest, w.number);
  // Per seed and wave: the sums over its fights and how many there were.
  std::vector<std::vector<SimWaveCoins>> each;
  for (const SimRunResult& r : runs) {
    // One slot per wave number up to the highest. Slot 0 takes numbers below 1 and is not
    // reported, since the output starts at wave 1.
    std::vector<SimWaveCoins> sums(static_cast<size_t>(highest) + 1);
    for (const SimWave& w : r.waves) {
      SimWaveCoins& c = sums[static_cast<size_t>(std::max(0, w.number))];
      c.earned += static_cast<double>(w.coinsPaid);
      c.spent += static_cast<double>(w.coinsSpent);
      ++c.seeds;
    }
    each.push_back(std::move(sums));
  }
  std::vector<SimWaveCoins> out;
  for (int wave = 1; wave <= highest; ++wave) {
    std::vector<double> earned, spent;
    for (const std::vector<SimWaveCoins>& sums : each) {
      const SimWaveCoins& c = sums[static_cast<size_t>(wave)];
      if (c.seeds == 0) continue;
      // Averaging within the seed first gives each seed one vote: fights paying 100 and 300 count
      // as a single 200, however often the wave was repeated.
      earned.push_back(c.earned / c.seeds);
      spent.push_back(c.spent / c.seeds);
    }
    // A wave no seed fought still gets an entry, with zeros, so entry i always belongs to wave i +
    // 1.
    out.push_back({wave, Percentile(earned, 0.5), Percentile(spent, 0.5), static_cast<int>(earned.size())});
  }
  return out;
}

bool ParseSeedRange(std::string_view text, uint32_t& first, uint32_t& last) {
  // Requires the whole piece to be a number, so an empty side as in "-5" or "5-" is refused, as is
  // a second dash as in "1-2-3".
  auto number = [](std::string_view t, uint32_t& v) {
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && p == t.data() + t.size();
  };
  size_t dash = text.find('-');
  uint32_t a = 0, b = 0;
  if (dash == std::string_view::npos) {
    if (!number(text, a)) return false;
    b = a;
  } else if (!number(text.substr(0, dash), a) || !number(text.substr(dash + 1), b) || b < a) {
    return false;
  }
  // Written only on success; a refused text leaves the caller's values as they were.
  first = a;
  last = b;
  return true;
}
