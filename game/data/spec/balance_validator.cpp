/*
 * Reads a balance document and lists, as sentences, the rows and values the game could not work
 * with. ValidateFile loads the bytes for ValidateText, which parses them and runs Check on the
 * resulting tables; a failure to open or parse ends there as Unreadable. Check goes on after a
 * problem and collects further ones table by table, so one run can show several mistakes. The
 * report keeps the parsed tables, and ToText prints their row counts ahead of the problems.
 */
#include "game/data/spec/balance_validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr int kFirstType = static_cast<int>(eUnitType::Guard);
constexpr int kLastType = static_cast<int>(eUnitType::WolfRider);

// UnitTypeName is asked only about values inside the enum's range; any other number is printed
// bare.
std::string TypeLabel(int t) {
  if (t >= kFirstType && t <= kLastType)
    return fmt::format("{} ({})", t, UnitTypeName(static_cast<eUnitType>(t)));
  return std::to_string(t);
}

// INT_MAX marks an open end, as Span returns it. From 5 to 5 reads "wave 5", from 5 to 9 "waves
// 5–9".
std::string WaveSpan(int from, int to) {
  if (to == INT_MAX) return fmt::format("waves from {} on", from);
  if (from == to) return fmt::format("wave {}", from);
  return fmt::format("waves {}–{}", from, to);
}

// The waves a row covers, as [first, last]; last is INT_MAX for an open row.
template <class Row>
std::pair<int, int> Span(const Row& r) {
  // wave_min is exclusive and waves start at 1, so 0 and 10 give [1, 10]. Bounds 10 and 10 give
  // [11, 10], an empty span that callers have to skip. This must agree with Covers in the row
  // types.
  int first = std::max(r.wave_min + 1, 1);
  int last = r.wave_max < 0 ? INT_MAX : r.wave_max;
  return {first, last};
}

// Sweeps the spans by first wave and reports each gap. With 1–10 and 15–20, `next` is 11 when the
// second span comes up, so waves 11–14 are reported; it ends at 21, and waves from 21 on are
// reported too. Overlapping rows are accepted.
template <class Row>
void CheckCoverage(const std::vector<Row>& rows, const char* table, std::vector<std::string>& out) {
  if (rows.empty()) {
    out.push_back(fmt::format("{} has no rows: every wave would draw 1", table));
    return;
  }
  std::vector<std::pair<int, int>> spans;
  for (const auto& r : rows) {
    auto s = Span(r);
    if (s.first <= s.second) spans.push_back(s);
  }
  std::sort(spans.begin(), spans.end());
  long long next = 1;  // first wave not yet covered
  for (auto [a, b] : spans) {
    if (a > next) {
      out.push_back(fmt::format("{} leaves {} uncovered", table,
                                WaveSpan(static_cast<int>(next), a - 1)));
    }
    // An open row covers all later waves, so the spans after it cannot leave a gap.
    if (b == INT_MAX) return;
    // A span inside an earlier one must not pull `next` back: after 1–20, the span 5–8 leaves it
    // at 21.
    next = std::max<long long>(next, static_cast<long long>(b) + 1);
  }
  out.push_back(fmt::format("{} leaves {} uncovered (no row with a negative wave_max)", table,
                            WaveSpan(static_cast<int>(next), INT_MAX)));
}

}  // namespace

std::vector<std::string> BalanceValidator::Check(const ServerSpecData& d) {
  std::vector<std::string> p;

  // Economy constants.
  if (d.Common.empty()) {
    p.push_back("Common has no row: the game needs its economy constants");
  } else {
    // Of the Common table, the front row is the one checked.
    const CommonMetaData& c = d.Common.front();
    if (c.enemy_level_wave <= 0) p.push_back("Common.enemy_level_wave must be above 0");
    if (c.enemy_level_value <= 0) p.push_back("Common.enemy_level_value must be above 0");
    if (c.wave_per_coin <= 0) p.push_back("Common.wave_per_coin must be above 0");
    if (c.max_level < 1) p.push_back("Common.max_level must be at least 1");
    if (c.time_reward_get_time <= 0) p.push_back("Common.time_reward_get_time must be above 0");
  }

  // Unit types: every type can take the field as an enemy, so each needs its row and star 1.
  std::set<int> unitRows;
  for (const auto& u : d.Unit) {
    if (u.id < kFirstType || u.id > kLastType)
      p.push_back(fmt::format("Unit row {} is not a unit type (20001–20010)", u.id));
    // A repeated id has its range checked each time, but its star 1 row is looked up once, so that
    // problem is not listed twice.
    if (!unitRows.insert(u.id).second) continue;
    if (!d.FindUnitStat(u.id, 1))
      p.push_back(fmt::format("unit type {} has no UnitStat row for star 1", TypeLabel(u.id)));
  }
  for (int t = kFirstType; t <= kLastType; ++t)
    if (!unitRows.count(t)) p.push_back(fmt::format("unit type {} has no Unit row", TypeLabel(t)));
  for (const auto& s : d.UnitStat) {
    if (s.unit_count <= 0)
      p.push_back(fmt::format("UnitStat {} star {} has unit_count {}: a group needs at least one unit",
                              TypeLabel(s.id), s.star, s.unit_count));
    if (s.hp <= 0)
      p.push_back(fmt::format("UnitStat {} star {} has hp {}", TypeLabel(s.id), s.star, s.hp));
  }

  // The starting legion.
  for (const auto& i : d.InitUnit) {
    if (!d.FindUnit(i.unit_id))
      p.push_back(fmt::format("InitUnit row {} names unit type {}, which has no Unit row", i.id,
                              TypeLabel(i.unit_id)));
    if (!d.FindUnitStat(i.unit_id, i.star))
      p.push_back(fmt::format("InitUnit row {} gives {} star {}, which has no UnitStat row", i.id,
                              TypeLabel(i.unit_id), i.star));
    // The slot matters only for a placed group; a row whose `use` is not 1 may leave pos_idx at 0.
    if (i.use == 1 && (i.pos_idx < 1 || i.pos_idx > 9))
      p.push_back(fmt::format("InitUnit row {} is placed on grid slot {} (slots are 1–9)", i.id,
                              i.pos_idx));
  }

  // Enemy strength.
  for (const auto& r : d.EnemyStar) {
    // With an inverted range the star loop below would run zero times and the row would pass
    // unnoticed, so it is reported here and skipped.
    if (r.star_min > r.star_max) {
      p.push_back(fmt::format("EnemyStar row {} has star_min {} above star_max {}", r.id, r.star_min,
                              r.star_max));
      continue;
    }
    auto [first, last] = Span(r);
    if (first > last) continue;
    // Late enemy types need stats only in rows that reach LATE_ENEMY_WAVE. A row that starts
    // earlier but reaches it is checked for them as well.
    bool reachesLate = last >= LATE_ENEMY_WAVE;
    for (int t = kFirstType; t <= kLastType; ++t) {
      if (IsLateEnemyType(static_cast<eUnitType>(t)) && !reachesLate) continue;
      // Both ends count: a range of 2–4 looks up stars 2, 3 and 4 for each type.
      for (int star = r.star_min; star <= r.star_max; ++star)
        if (!d.FindUnitStat(t, star))
          p.push_back(fmt::format("EnemyStar row {} ({}) draws star {}, but {} has no UnitStat row for it",
                                  r.id, WaveSpan(first, last), star, TypeLabel(t)));
    }
  }
  for (const auto& r : d.EnemyCount)
    if (r.count_min > r.count_max || r.count_min < 0)
      p.push_back(fmt::format("EnemyCount row {} has the count range {}–{}", r.id, r.count_min,
                              r.count_max));
  // Rows skipped above for an inverted star range still count as covering their waves, so that
  // mistake is not reported a second time as a gap.
  CheckCoverage(d.EnemyStar, "EnemyStar", p);
  CheckCoverage(d.EnemyCount, "EnemyCount", p);

  // Products and chests the game opens by number.
  auto hasProduct = [&](int type) {
    return std::any_of(d.Shop.begin(), d.Shop.end(), [&](auto& s) { return s.product_type == type; });
  };
  auto hasChest = [&](int type) {
    return std::any_of(d.Chest.begin(), d.Chest.end(), [&](auto& c) { return c.box_type == type; });
  };
  for (int type : kRequiredProducts)
    if (!hasProduct(type)) p.push_back(fmt::format("Shop has no rows for product type {}", type));
  for (int type : kRequiredChests)
    if (!hasChest(type)) p.push_back(fmt::format("Chest has no rows for chest type {}", type));
  // box_type is followed only when the row's currency is a chest; other rows may leave it at 0.
  for (const auto& s : d.Shop)
    if (s.currency_type == static_cast<int>(eCurrencyType::Chest) && !hasChest(s.box_type))
      p.push_back(fmt::format("Shop row {} opens chest type {}, which has no Chest rows", s.id,
                              s.box_type));
  return p;
}

BalanceReport BalanceValidator::ValidateText(std::string_view text) {
  BalanceReport r;
  engine::json::Status s = ServerSpecData::Parse(text, r.data);
  if (!s.ok()) {
    r.outcome = BalanceReport::Outcome::Unreadable;
    r.readError = s.ToString();
    return r;
  }
  r.problems = Check(r.data);
  r.outcome = r.problems.empty() ? BalanceReport::Outcome::Clean : BalanceReport::Outcome::Problems;
  return r;
}

BalanceReport BalanceValidator::ValidateFile(const std::string& path) {
  // Binary mode hands the parser the file's bytes without line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    BalanceReport r;
    r.outcome = BalanceReport::Outcome::Unreadable;
    r.readError = "cannot open " + path;
    return r;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // The temporary string lives until the call returns, long enough for the view taken of it.
  return ValidateText(ss.str());
}

std::vector<std::string> BalanceReport::TableCounts() const {
  auto line = [](const char* name, size_t n) {
    return fmt::format("{}: {} row{}", name, n, n == 1 ? "" : "s");
  };
  return {line("Unit", data.Unit.size()),           line("UnitStat", data.UnitStat.size()),
          line("InitUnit", data.InitUnit.size()),   line("Common", data.Common.size()),
          line("Shop", data.Shop.size()),           line("Chest", data.Chest.size()),
          line("EnemyStar", data.EnemyStar.size()), line("EnemyCount", data.EnemyCount.size())};
}

std::string BalanceReport::ToText() const {
  std::string out;
  // An unreadable report has no problems listed, so without this early return it would go on to
  // print "ok".
  if (outcome == Outcome::Unreadable) return "cannot read the balance document: " + readError + "\n";
  for (auto& l : TableCounts()) out += l + "\n";
  if (problems.empty()) {
    out += "ok: no problems\n";
  } else {
    out += fmt::format("{} problem{} to fix before publishing:\n", problems.size(),
                       problems.size() == 1 ? "" : "s");
    for (auto& p : problems) out += "  - " + p + "\n";
  }
  return out;
}
