// The text report and the CSV of `velmora sim` with a player, hours or several seeds.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "game/app/game_util.h"
#include "tools/sim/sim_chart.h"
#include "tools/sim/sim_lab.h"

namespace {

std::string Money(int64_t v) { return GameUtil::GetThousandCommaText(v); }

// Tests stalled first, as Sum does, so a wave carrying both flags reads as stalled in the tables
// and in the totals alike.
const char* Result(const SimWave& w) { return w.stalled ? "stalled" : (w.victory ? "victory" : "defeat"); }

// Switches from minutes to hours at 5940 seconds, which is 99 minutes: 1800 gives "30.0 min" and
// 7200 gives "2.0 h".
std::string Duration(double seconds) {
  if (seconds >= 5940.0) return fmt::format("{:.1f} h", seconds / 3600.0);
  return fmt::format("{:.1f} min", seconds / 60.0);
}

struct Totals {
  int fights = 0, wins = 0, defeats = 0, stalls = 0, highest = 0;
  int64_t earned = 0, spent = 0, jewelsEarned = 0, jewelsSpent = 0;
  double seconds = 0.0;
};

// Adds up one run's fights for the report and the CSV. Each fight lands in exactly one of wins,
// defeats and stalls, so the three add up to fights. A run without waves gives all zeros, which
// callers must allow for before dividing by fights.
Totals Sum(const SimRunResult& r) {
  Totals t;
  for (const SimWave& w : r.waves) {
    ++t.fights;
    if (w.stalled)
      ++t.stalls;
    else if (w.victory)
      ++t.wins;
    else
      ++t.defeats;
    // The highest wave that was fought, which is kept apart from the run's finalWave counter;
    // PrintOne shows both.
    t.highest = std::max(t.highest, w.number);
    t.earned += w.coinsPaid;
    t.spent += w.coinsSpent;
    t.jewelsEarned += w.jewelsEarned;
    t.jewelsSpent += w.jewelsSpent;
    // Only the time inside the listed fights; the tables for several seeds and the CSV take the
    // run's own seconds instead.
    t.seconds += w.seconds;
  }
  return t;
}

// Prints one row per band. The flag many only changes the heading; the caller has already worked
// out the bands for one run or for several. The header and the rows repeat the same column widths,
// so a width must be changed in both.
void PrintBands(const std::vector<SimBand>& bands, bool many, std::ostream& out) {
  out << (many ? "wave bands (wins and defeats summed over the seeds; time and coins: the median seed of those "
                 "that fought in the band)\n"
               : "wave bands\n");
  out << fmt::format("{:>9}  {:>5}  {:>7}  {:>6}  {:>7}  {:>7}  {:>9}  {:>13}  {:>13}\n", "waves", "seeds", "cleared",
                     "wins", "defeats", "stalled", "time", "coins earned", "coins spent");
  for (const SimBand& b : bands)
    out << fmt::format("{:>9}  {:>5}  {:>7}  {:>6}  {:>7}  {:>7}  {:>9}  {:>13}  {:>13}\n",
                       fmt::format("{}-{}", b.first, b.last), b.seeds, b.cleared, b.wins, b.defeats, b.stalls,
                       Duration(b.seconds), Money(b.earned), Money(b.spent));
}

// Sums the purchases of all the runs by kind. The array position is the numeric value of
// SimPurchase::Kind, which is why the index can be cast back to get the name; the counts have to
// be filled in that same order. Kinds with a zero count are left out, and "none" stands in when
// nothing was bought.
void PrintPurchases(const std::vector<SimRunResult>& runs, std::ostream& out) {
  std::array<int64_t, SimRunResult::KINDS> n{};
  for (const SimRunResult& r : runs)
    for (size_t k = 0; k < n.size(); ++k) n[k] += r.purchases[k];
  std::string line;
  for (size_t k = 0; k < n.size(); ++k)
    if (n[k] > 0)
      line += fmt::format("{}{} {}", line.empty() ? "" : ", ", n[k], ToString(static_cast<SimPurchase::Kind>(k)));
  out << "purchases" << (runs.size() > 1 ? " (all seeds)" : "") << ": " << (line.empty() ? "none" : line) << "\n";
}

void PrintSpread(const std::vector<SimRunResult>& runs, std::ostream& out) {
  std::vector<SimSpread> spread = SimSpreadByHour(runs);
  // Leaves before the heading, so runs without hourly figures get no empty table.
  if (spread.empty()) return;
  out << fmt::format("\nwave reached by game time ({} seeds: 10th percentile, median, 90th percentile)\n",
                     runs.size());
  out << fmt::format("{:>5}  {:>7}  {:>7}  {:>7}  {:>5}\n", "hour", "p10", "median", "p90", "seeds");
  for (const SimSpread& s : spread)
    out << fmt::format("{:>5}  {:>7.1f}  {:>7.1f}  {:>7.1f}  {:>5}\n", s.hour, s.p10, s.median, s.p90, s.seeds);
}

// Reports a single run. Without a time limit (hours at zero or below) it lists each fight in a
// row; with one it gives only the number of fights, and the bands and hourly counters carry the
// detail.
void PrintOne(const SimRunResult& r, const SimLabOptions& o, std::ostream& out) {
  Totals t = Sum(r);
  if (o.hours <= 0.0) {
    out << fmt::format("{:>5}  {:<7}  {:>8}  {:>6}  {:>7}  {:>10}  {:>10}\n", "wave", "result", "time", "allies",
                       "enemies", "coins", "spent");
    for (const SimWave& w : r.waves)
      out << fmt::format("{:>5}  {:<7}  {:>7.1f}s  {:>6}  {:>7}  {:>10}  {:>10}\n", w.number, Result(w), w.seconds,
                         w.alliesLeft, w.enemiesLeft, Money(w.coinsPaid), Money(w.coinsSpent));
    out << fmt::format("\n{} waves on seed {} ({}): ", o.waves, r.seed, o.player);
  } else {
    out << fmt::format("{} of game time on seed {} ({}): {} fights, ", Duration(o.hours * 3600.0), r.seed, o.player,
                       t.fights);
  }
  out << fmt::format("{} victories, {} defeats{}\n", t.wins, t.defeats,
                     t.stalls ? fmt::format(", {} stalled", t.stalls) : std::string());
  out << fmt::format("highest wave fought {}, wave counter now {}\n", t.highest, r.finalWave);
  out << fmt::format("coins earned {}, spent {}, left {}; jewels earned {}, spent {}, left {}\n", Money(t.earned),
                     Money(t.spent), Money(r.coins), Money(t.jewelsEarned), Money(t.jewelsSpent), Money(r.jewels));
  // With no fights the average is printed as 0.0 instead of dividing by zero.
  out << fmt::format("{:.1f} s of game time per wave on average{}\n", t.fights ? t.seconds / t.fights : 0.0,
                     r.awaySeconds > 0.0 ? fmt::format(", {} away between sessions", Duration(r.awaySeconds))
                                         : std::string());
  // The braces build a vector of one run, so the line comes out without "(all seeds)".
  PrintPurchases({r}, out);
  out << "\n";
  PrintBands(SimBands(r, o.band), false, out);
  // The list is indexed by minute, so the first full hour is entry 60 and needs at least 61
  // entries. With 150 entries the loop prints hour 1 from entry 60 and hour 2 from entry 120, then
  // stops because 180 is past the end.
  if (r.waveAtMinute.size() > 60) {
    out << "\nwave counter by hour of game time:";
    for (size_t h = 1; h * 60 < r.waveAtMinute.size(); ++h) out << fmt::format(" {}h {}", h, r.waveAtMinute[h * 60]);
    out << "\n";
  }
}

// Reports several seeds: one row per run, then purchases, spread and bands over all of them
// together. The wave column is the counter at the end of the run, not the highest wave fought.
void PrintMany(const std::vector<SimRunResult>& runs, const SimLabOptions& o, std::ostream& out) {
  out << fmt::format("seeds {}-{}, player {}, {} each", o.firstSeed, o.lastSeed, o.player,
                     o.hours > 0.0 ? Duration(o.hours * 3600.0) + " of game time" : fmt::format("{} waves", o.waves));
  if (o.sessionMinutes > 0.0)
    out << fmt::format(", sessions of {} with {} away", Duration(o.sessionMinutes * 60.0),
                       Duration(o.awayHours * 3600.0));
  out << "\n";
  out << fmt::format("{:>6}  {:>6}  {:>9}  {:>7}  {:>7}  {:>5}  {:>13}  {:>13}  {:>9}\n", "seed", "fights",
                     "victories", "defeats", "stalled", "wave", "coins earned", "coins spent", "time");
  for (const SimRunResult& r : runs) {
    Totals t = Sum(r);
    out << fmt::format("{:>6}  {:>6}  {:>9}  {:>7}  {:>7}  {:>5}  {:>13}  {:>13}  {:>9}\n", r.seed, t.fights, t.wins,
                       t.defeats, t.stalls, r.finalWave, Money(t.earned), Money(t.spent), Duration(r.seconds));
  }
  PrintPurchases(runs, out);
  PrintSpread(runs, out);
  out << "\n";
  PrintBands(SimBands(runs, o.band), true, out);
}

// Drops the directories, so two documents with the same file name in different folders get equal
// labels; RunSimLab tells those apart.
std::string DocumentLabel(const std::string& path) {
  return path.empty() ? std::string("default balance") : std::filesystem::path(path).filename().string();
}

// The numbers of the report and the chart for a spreadsheet: one block per table, each with its
// own header row, blocks apart by an empty line.
bool WriteCsv(const std::string& path, const std::vector<SimChartSeries>& series, int band) {
  // Binary mode keeps the line ends as plain newlines on every platform, and trunc discards what
  // an earlier run wrote.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  // Wraps a label in quotes and doubles the quotes inside it, so a"b becomes "a""b" and a comma in
  // a file name does not start a new column.
  auto quoted = [](const std::string& s) {
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  };
  f << "runs\ndocument,seed,fights,victories,defeats,stalled,final_wave,game_seconds,away_seconds,coins_earned,"
       "coins_spent,jewels_earned,jewels_spent,coins_left,jewels_left,saves\n";
  for (const SimChartSeries& s : series)
    for (const SimRunResult& r : s.runs) {
      Totals t = Sum(r);
      // Amounts are written as bare integers and not through Money, since any separator it puts in
      // would split the unquoted field.
      f << fmt::format("{},{},{},{},{},{},{},{:.3f},{:.0f},{},{},{},{},{},{},{}\n", quoted(s.label), r.seed,
                       t.fights, t.wins, t.defeats, t.stalls, r.finalWave, r.seconds, r.awaySeconds, t.earned,
                       t.spent, t.jewelsEarned, t.jewelsSpent, r.coins, r.jewels, r.saves);
    }
  f << "\nspread\ndocument,hour,p10,median,p90,seeds\n";
  for (const SimChartSeries& s : series)
    for (const SimSpread& p : SimSpreadByHour(s.runs))
      f << fmt::format("{},{},{:.1f},{:.1f},{:.1f},{}\n", quoted(s.label), p.hour, p.p10, p.median, p.p90, p.seeds);
  f << "\nbands\ndocument,first_wave,last_wave,seeds,cleared,wins,defeats,stalled,win_rate,median_seconds,"
       "median_coins_earned,median_coins_spent\n";
  for (const SimChartSeries& s : series)
    for (const SimBand& b : SimBands(s.runs, band)) {
      // Stalled fights count in the divisor, so 6 wins, 3 defeats and 1 stall give a win rate of
      // 0.600. A band without fights gets 0.
      int fights = b.wins + b.defeats + b.stalls;
      f << fmt::format("{},{},{},{},{},{},{},{},{:.3f},{:.1f},{},{}\n", quoted(s.label), b.first, b.last, b.seeds,
                       b.cleared, b.wins, b.defeats, b.stalls, fights ? static_cast<double>(b.wins) / fights : 0.0,
                       b.seconds, b.earned, b.spent);
    }
  f << "\ncoins_per_wave\ndocument,wave,median_coins_earned_per_fight,median_coins_spent_per_fight,seeds\n";
  for (const SimChartSeries& s : series)
    for (const SimWaveCoins& c : SimCoinsPerWave(s.runs))
      f << fmt::format("{},{},{:.1f},{:.1f},{}\n", quoted(s.label), c.wave, c.earned, c.spent, c.seeds);
  f << "\ntimeline\ndocument,seed,minute,wave\n";
  for (const SimChartSeries& s : series)
    for (const SimRunResult& r : s.runs)
      for (size_t m = 0; m < r.waveAtMinute.size(); ++m)
        f << fmt::format("{},{},{},{}\n", quoted(s.label), r.seed, m, r.waveAtMinute[m]);
  f << "\nfights\ndocument,seed,fight,wave,result,started_at,seconds,allies_left,enemies_left,coins_earned,"
       "coins_spent,jewels_earned,jewels_spent\n";
  for (const SimChartSeries& s : series)
    for (const SimRunResult& r : s.runs)
      for (size_t i = 0; i < r.waves.size(); ++i) {
        const SimWave& w = r.waves[i];
        // The fight column is the position in the run counted from 1, while the wave column is the
        // wave number stored with that fight.
        f << fmt::format("{},{},{},{},{},{:.3f},{:.3f},{},{},{},{},{},{}\n", quoted(s.label), r.seed, i + 1, w.number,
                         Result(w), w.startedAt, w.seconds, w.alliesLeft, w.enemiesLeft, w.coinsPaid, w.coinsSpent,
                         w.jewelsEarned, w.jewelsSpent);
      }
  // Closing flushes the buffer and sets the fail bit if that goes wrong, so the stream must be
  // tested after it for a failed last write to be noticed.
  f.close();
  return static_cast<bool>(f);
}

}  // namespace

// Runs the whole job in order: check the options, load the documents, simulate, print the report,
// then write the CSV and the chart. It returns 0 on success and 2 on any failure. The report goes
// out before the files are written, so it is already printed when one of them fails, and a failed
// CSV also skips the chart.
int RunSimLab(const SimLabOptions& o, std::ostream& out, std::ostream& err) {
  // The player made here only tests the name and is dropped at once.
  if (!MakeSimPlayer(o.player)) {
    err << "sim: no player named '" << o.player << "' (";
    for (size_t i = 0; i < SimPlayerNames().size(); ++i) err << (i ? ", " : "") << SimPlayerNames()[i];
    err << ")\n";
    return 2;
  }
  // Equal bounds pass and mean a single seed.
  if (o.lastSeed < o.firstSeed) {
    err << "sim: the seed range ends before it begins\n";
    return 2;
  }
  // The order matters below: index 0 becomes A, the main document, and index 1 becomes B, the one
  // compared with it.
  std::vector<std::string> paths{o.spec};
  if (!o.against.empty()) paths.push_back(o.against);
  // All documents are loaded before the first run starts, so an unreadable second one fails
  // without waiting for a simulation of the first.
  std::vector<ServerSpecData> specs(paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    if (!LoadSimSpec(paths[i], err, specs[i])) return 2;

  std::vector<SimChartSeries> series;
  for (size_t i = 0; i < paths.size(); ++i) {
    SimChartSeries s;
    s.label = DocumentLabel(paths[i]);
    // 1 - i picks the other document. Its label is worked out afresh from the path, so the suffix
    // already added to A does not hide the match when B is handled: two files called x.json become
    // "x.json (A)" and "x.json (B)".
    if (paths.size() == 2 && s.label == DocumentLabel(paths[1 - i])) s.label += i == 0 ? " (A)" : " (B)";
    if (!RunSimSeeds(specs[i], o, s.runs, err)) return 2;
    series.push_back(std::move(s));
  }

  for (size_t i = 0; i < series.size(); ++i) {
    if (series.size() > 1) out << (i ? "\n" : "") << (i ? "B: " : "A: ") << series[i].label << "\n";
    // Without manySeeds only the first run is printed, while the CSV and the chart still receive
    // all the runs of the series.
    if (o.manySeeds)
      PrintMany(series[i].runs, o, out);
    else
      PrintOne(series[i].runs.front(), o, out);
  }
  if (series.size() == 2) {
    std::vector<SimSpread> a = SimSpreadByHour(series[0].runs), b = SimSpreadByHour(series[1].runs);
    if (!a.empty() && !b.empty()) {
      out << "\nmedian wave reached, A against B\n";
      out << fmt::format("{:>5}  {:>7}  {:>7}  {:>7}\n", "hour", "A", "B", "B - A");
      // Pairs the rows by position and stops at the shorter list, taking the hour from A. The last
      // column is positive when B got further: medians of 40 and 46.5 print +6.5.
      for (size_t h = 0; h < std::min(a.size(), b.size()); ++h)
        out << fmt::format("{:>5}  {:>7.1f}  {:>7.1f}  {:>+7.1f}\n", a[h].hour, a[h].median, b[h].median,
                           b[h].median - a[h].median);
    }
  }

  if (!o.csv.empty() && !WriteCsv(o.csv, series, o.band)) {
    err << "sim: could not write " << o.csv << "\n";
    return 2;
  }
  if (!o.chart.empty()) {
    std::string title = fmt::format("velmora sim: player {}, seeds {}-{}, {}", o.player, o.firstSeed, o.lastSeed,
                                    o.hours > 0.0 ? Duration(o.hours * 3600.0) + " of game time"
                                                  : fmt::format("{} waves", o.waves));
    std::string error;
    if (!DrawSimChart(series, o.band, title, o.chart, error)) {
      err << "sim: " << error << "\n";
      return 2;
    }
  }
  return 0;
}
