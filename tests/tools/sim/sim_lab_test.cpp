/*
 * Exercises the simulation lab from single helpers up to full runs: percentiles, seed ranges, wave
 * bands, the text form of a run, the simulated players, and the report, CSV and chart. The small
 * tests feed hand-made results to the helpers, while the larger ones play real battles on the
 * default balance or a generous variant and compare the outcome with the game's own data and
 * saves. Most full runs go through RunLab, which collects the status, both streams and the CSV so
 * that two runs can be compared as plain strings.
 */
#include "tools/sim/sim_lab.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/json/json.h"
#include "engine/render/texture.h"
#include "game/data/data_manager.h"
#include "game/screens/popup_manager.h"
#include "game/screens/popup_reward.h"
#include "game/screens/popup_time_reward.h"
#include "game/data/spec/balance_validator.h"
#include "tests/content/screens/game_screens_fixture.h"
#include "tests/support/fixtures.h"
#include "tools/sim/sim_chart.h"
#include "tools/sim/sim_saves.h"

namespace {

using velmora::test::DefaultBalancePath;
using velmora::test::ReadFile;
using velmora::test::TempDir;

// A failed validation is recorded as a test failure but does not stop the caller, which still
// receives whatever data was read.
ServerSpecData DefaultSpec() {
  BalanceReport report = BalanceValidator::ValidateFile(DefaultBalancePath());
  EXPECT_TRUE(report.ok()) << report.ToText();
  return std::move(report.data);
}

// The default balance made generous, so a short run sees every kind of purchase: plenty of
// starting coins and jewels, thirty cards in the chest of every tenth wave, one card recruits a group and
// two raise it a star.
ServerSpecData GenerousSpec() {
  ServerSpecData spec = DefaultSpec();
  spec.Common.front().init_coin = 60000.0f;
  spec.Common.front().init_jewel = 1000.0f;
  // Star 1 then needs one card and star 2 needs two; rows for higher stars keep their default
  // counts.
  for (UnitStatMetaData& row : spec.UnitStat)
    if (row.star <= 2) row.need_count = row.star;
  for (CardChestMetaData& row : spec.Chest)
    if (row.box_type == 1 && row.currency_type == static_cast<int>(eCurrencyType::Unit)) row.appear_count = 30;
  return spec;
}

struct LabOutput {
  int status = 0;
  std::string out, err, csv;
};

// The options come by value and their csv path is always replaced by one in a fresh folder, so
// runs never share a file and a caller's own path has no effect. The CSV is read back before dir
// goes out of scope at the end of the function.
LabOutput RunLab(SimLabOptions o) {
  TempDir dir;
  o.csv = (dir.path() / "run.csv").string();
  std::ostringstream out, err;
  LabOutput r;
  r.status = RunSimLab(o, out, err);
  r.out = out.str();
  r.err = err.str();
  r.csv = ReadFile(o.csv);
  return r;
}

TEST(SimLabTest, TheSameSeedGivesTheSameReportAndCsvForAnyNumberOfProcesses) {
  SimLabOptions o;
  o.player = "greedy";
  o.waves = 6;
  o.firstSeed = 3;
  o.lastSeed = 6;
  o.manySeeds = true;
  // One process is the baseline that the runs with four and nine are compared with; the range 3-6
  // holds four seeds.
  o.jobs = 1;
  LabOutput one = RunLab(o);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(RunLab(o).out, one.out);
  o.jobs = 4;
  LabOutput four = RunLab(o);
  ASSERT_EQ(four.status, 0) << four.err;
  EXPECT_EQ(four.out, one.out);
  EXPECT_EQ(four.csv, one.csv);
  EXPECT_NE(one.out.find("seeds 3-6, player greedy"), std::string::npos) << one.out;
  // The leading newline ties a table name to the start of a line; "runs" is searched for without
  // it, so it may open the file.
  for (const char* table : {"runs\n", "\nspread\n", "\nbands\n", "\ncoins_per_wave\n", "\ntimeline\n", "\nfights\n"})
    EXPECT_NE(one.csv.find(table), std::string::npos) << table;
  // More processes than seeds, and a single seed, come to the same runs as well.
  o.jobs = 9;
  EXPECT_EQ(RunLab(o).out, one.out);
}

TEST(SimLabTest, ResultsCrossBetweenProcessesExactly) {
  SimRunResult r;
  // The values sit where a careless text form would lose something: the seed is above the signed
  // 32-bit limit of 2147483647, the jewels need more than 32 bits, the coins are negative, and 0.1
  // + 0.2 is 0.30000000000000004.
  r.seed = 4000000000u;
  r.seconds = 0.1 + 0.2;  // not a short decimal
  r.awaySeconds = 28800.0;
  r.finalWave = 17;
  r.coins = -5;
  r.jewels = int64_t{1} << 40;
  r.purchases = {1, 2, 3, 4, 5, 6, 7, 8};
  r.saves = 3;
  r.waveAtMinute = {1, 1, 2, 4};
  // The last number is the double just below 60, so printing it with 15 significant digits would
  // turn it into 60 and the comparison would fail.
  r.waves.push_back({3, true, false, 1.0 / 3.0, 4, 0, 5500, 400, 0, 0, 59.999999999999993});
  r.waves.push_back({4, false, true, 600.0166666666, 0, 2, 0, 0, 25, 100, 61.0});
  std::string text = EncodeSimRun(r);
  SimRunResult back;
  ASSERT_TRUE(DecodeSimRun(text, back)) << text;
  EXPECT_EQ(back, r);
  EXPECT_TRUE(velmora::test::SameBits(back.waves[0].seconds, r.waves[0].seconds));
  // A cut-off or padded line is refused, never half read.
  EXPECT_FALSE(DecodeSimRun(text.substr(0, text.size() - 3), back));
  // One extra field is enough for a refusal, so a line must match the expected length exactly.
  EXPECT_FALSE(DecodeSimRun(text + " 1", back));
  EXPECT_FALSE(DecodeSimRun("seed x", back));
}

TEST(SimLabTest, PercentilesSeedRangesAndBands) {
  struct Case {
    std::vector<double> samples;
    double q, expected;
  };
  // The expected values follow from sorting and then interpolating at rank q * (n - 1). For {4, 1,
  // 3, 2} at 0.5 the rank is 1.5, halfway between 2 and 3, giving 2.5; for the eleven samples at
  // 0.1 the rank is exactly 1, giving 20. No samples give 0, and q of 0 or 1 gives the smallest or
  // largest.
  for (const Case& c : std::vector<Case>{{{}, 0.5, 0.0},
                                         {{7}, 0.9, 7.0},
                                         {{4, 1, 3, 2}, 0.5, 2.5},
                                         {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 0.1, 20.0},
                                         {{1, 2}, 0.9, 1.9},
                                         {{5, 1}, 0.0, 1.0},
                                         {{5, 1}, 1.0, 5.0}})
    EXPECT_DOUBLE_EQ(Percentile(c.samples, c.q), c.expected);

  struct Range {
    const char* text;
    bool ok;
    uint32_t first, last;
  };
  // A lone number stands for both ends. A reversed range, a missing end, letters, a third number
  // and empty text are all refused.
  for (const Range& c : std::vector<Range>{{"1-16", true, 1, 16},
                                           {"7", true, 7, 7},
                                           {"5-5", true, 5, 5},
                                           {"9-3", false, 0, 0},
                                           {"1-", false, 0, 0},
                                           {"-4", false, 0, 0},
                                           {"a-b", false, 0, 0},
                                           {"1-2-3", false, 0, 0},
                                           {"", false, 0, 0}}) {
    uint32_t a = 0, b = 0;
    EXPECT_EQ(ParseSeedRange(c.text, a, b), c.ok) << c.text;
    // The ends are compared just for accepted text, so nothing here fixes what a refused range
    // leaves in a and b.
    if (c.ok) {
      EXPECT_EQ(std::tie(a, b), std::tie(c.first, c.last)) << c.text;
    }
  }

  // Two seeds: one clears waves 1–4 quickly, the other is stuck on wave 3.
  auto fight = [](int n, bool won, double s, int64_t earned, int64_t spent) {
    SimWave w;
    w.number = n;
    w.victory = won;
    w.seconds = s;
    w.coinsPaid = earned;
    w.coinsSpent = spent;
    return w;
  };
  SimRunResult fast, stuck;
  fast.waves = {fight(1, true, 10, 100, 50), fight(2, true, 10, 100, 0), fight(3, true, 20, 300, 0), fight(4, true, 10, 100, 0)};
  fast.finalWave = 5;
  stuck.waves = {fight(1, true, 30, 100, 0), fight(2, true, 30, 100, 0), fight(3, false, 30, 200, 0),
                 fight(3, false, 30, 200, 100)};
  stuck.finalWave = 3;
  // The second argument is the number of waves in a band, so the bands start at waves 1 and 3. The
  // stuck seed wins both fights of the first band and clears it; in the second it loses wave 3
  // twice, which adds up to 60 seconds and 400 coins with nothing cleared.
  std::vector<SimBand> one = SimBands(stuck, 2);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(std::tie(one[0].first, one[0].last, one[0].wins, one[0].defeats, one[0].cleared),
            std::make_tuple(1, 2, 2, 0, 1));
  EXPECT_EQ(std::tie(one[1].first, one[1].wins, one[1].defeats, one[1].cleared), std::make_tuple(3, 0, 2, 0));
  EXPECT_DOUBLE_EQ(one[1].seconds, 60.0);
  EXPECT_EQ(one[1].earned, 400);
  std::vector<SimBand> both = SimBands({fast, stuck}, 2);
  ASSERT_EQ(both.size(), 2u);
  // Wins and defeats are summed over the seeds: the fast one wins waves 3 and 4, the stuck one
  // loses twice. Cleared counts seeds, here just the fast one.
  EXPECT_EQ(std::tie(both[1].seeds, both[1].cleared, both[1].wins, both[1].defeats), std::make_tuple(2, 1, 2, 2));
  EXPECT_DOUBLE_EQ(both[1].seconds, 45.0);  // the median of 30 and 60
  // Coins per fight of each wave: wave 3 is 300 for the first seed and 200 for the second.
  std::vector<SimWaveCoins> coins = SimCoinsPerWave({fast, stuck});
  // Wave 4 has an entry although one seed alone reached it. Each seed is averaged over its own
  // fights before the seeds are averaged, so a seed that repeats a wave weighs no more: pooling
  // the three fights of wave 3 would give 700 / 3, about 233, instead of 250.
  ASSERT_EQ(coins.size(), 4u);
  EXPECT_DOUBLE_EQ(coins[2].earned, 250.0);
  EXPECT_DOUBLE_EQ(coins[2].spent, 25.0);  // 0 and 50 a fight
}

TEST(SimLabTest, HoursStopTheRunAndTheTimelineHasEveryMinute) {
  SimLabOptions o;
  o.hours = 0.05;  // three minutes
  SimRunResult r = RunSimSeed(DefaultSpec(), 2, o);
  // The run may pass the limit of 180 seconds slightly, because time moves in steps, but by less
  // than a tenth of a second.
  EXPECT_GE(r.seconds, 180.0);
  EXPECT_LT(r.seconds, 180.1);
  ASSERT_EQ(r.waveAtMinute.size(), 4u);  // minutes 0, 1, 2 and 3
  EXPECT_EQ(r.waveAtMinute.front(), 1);
  double fought = 0.0;
  for (const SimWave& w : r.waves) fought += w.seconds;
  // Time that belongs to no reported wave still counts towards the run, so the fights may add up
  // to less.
  EXPECT_LE(fought, r.seconds);
  // A win moves the counter past the fought wave and a defeat does not, so the last fight can
  // never be ahead of it.
  EXPECT_EQ(r.waves.back().number <= r.finalWave, true);
}

TEST(SimLabTest, AnIdlePlayerChangesNothing) {
  std::vector<SimWave> alone, withIdle;
  {
    // Each simulation has its own block, so the first is gone before the second starts from the
    // same seed.
    BattleSim sim(DefaultSpec(), BattleSim::Options{5});
    alone = sim.PlayWaves(4);
  }
  {
    BattleSim sim(DefaultSpec(), BattleSim::Options{5});
    std::unique_ptr<SimPlayer> idle = MakeSimPlayer("idle");
    // The simulation gets a plain pointer and the test keeps ownership, so the player must live
    // until PlayWaves returns.
    sim.SetPlayer(idle.get());
    withIdle = sim.PlayWaves(4);
    EXPECT_TRUE(idle->purchases().empty());
  }
  // The waves are compared whole, so merely asking a player for decisions must not disturb the
  // battle.
  EXPECT_EQ(withIdle, alone);
  for (const SimWave& w : alone) EXPECT_EQ(w.coinsSpent, 0);
}

// The greedy player's purchases, checked against the game's own records: every purchase was
// affordable and took exactly its price, and the legion the last save carried is the starting
// legion with the purchases applied.
TEST(SimLabTest, TheGreedyPlayerBuysOnlyWhatItCanAffordAndTheSavesCarryIt) {
  ServerSpecData spec = GenerousSpec();
  // The starting legion is copied here because the spec is moved into the simulation below.
  std::vector<InitUnitMetaData> start = spec.InitUnit;
  BattleSim::Options options{11};
  options.popups = true;
  BattleSim sim(std::move(spec), options);
  std::unique_ptr<SimPlayer> greedy = MakeSimPlayer("greedy");
  sim.SetPlayer(greedy.get());
  // Thirteen waves leave room to get past wave ten, whose enlarged chest supplies the cards for
  // recruiting and raising stars.
  std::vector<SimWave> waves = sim.PlayWaves(13);
  const std::vector<SimPurchase>& bought = greedy->purchases();
  std::map<SimPurchase::Kind, int> kinds;
  for (const SimPurchase& p : bought) ++kinds[p.kind];
  // Without this check the replay below could pass simply because some kind of purchase never
  // happened.
  for (SimPurchase::Kind k : {SimPurchase::Kind::LevelUp, SimPurchase::Kind::Recruit, SimPurchase::Kind::Place,
                              SimPurchase::Kind::StarUp, SimPurchase::Kind::Shop, SimPurchase::Kind::AdJewel})
    EXPECT_GT(kinds[k], 0) << ToString(k);

  // The legion is rebuilt independently of the game, keyed by unit type and index, by replaying
  // the purchases in the order they were made.
  std::map<std::pair<int, int>, UnitCardStatData> expected;
  for (const InitUnitMetaData& row : start)
    expected[{row.unit_id, row.index}] = {row.index, row.level, row.star, row.pos_idx, row.use == 1};
  int64_t spent = 0;
  for (const SimPurchase& p : bought) {
    SCOPED_TRACE(fmt::format("{} of {}/{} at {:.1f}s", ToString(p.kind), p.unitType, p.index, p.at));
    EXPECT_GE(p.coinsBefore, p.price);
    EXPECT_GE(p.jewelsBefore, p.jewelPrice);
    // Coin purchases take their price; jewel purchases take theirs (a coin offer then adds coins).
    if (p.price > 0) {
      EXPECT_EQ(p.coinsBefore - p.coinsAfter, p.price);
    }
    if (p.jewelPrice > 0) {
      EXPECT_EQ(p.jewelsBefore - p.jewelsAfter, p.jewelPrice);
    }
    spent += p.price;
    // An upgrade of a group that was never owned would create a new entry through operator[], and
    // the final comparison with the save would then fail.
    if (p.kind == SimPurchase::Kind::LevelUp)
      ++expected[{p.unitType, p.index}].level;
    else if (p.kind == SimPurchase::Kind::StarUp)
      ++expected[{p.unitType, p.index}].star;
    else if (p.kind == SimPurchase::Kind::Recruit)
      expected[{p.unitType, p.index}] = {p.index, 1, 1, 0, false};
    if (p.kind != SimPurchase::Kind::Place) continue;
    // Whoever holds the slot is taken out of use before the new group goes in. The order matters
    // when a group is placed where it already stands: the loop clears it too, and the next line
    // sets it again. A displaced group keeps its old posIdx.
    for (auto& [key, other] : expected)
      if (other.isUse && other.posIdx == p.posIdx) other.isUse = false;
    expected[{p.unitType, p.index}].isUse = true;
    expected[{p.unitType, p.index}].posIdx = p.posIdx;
  }
  int64_t reported = 0;
  for (const SimWave& w : waves) reported += w.coinsSpent;
  EXPECT_LE(reported, spent);  // purchases in the wave under way when the run stopped are not reported

  // What a save carries now: the game saves everything when it goes to the background.
  ASSERT_NE(sim.saves(), nullptr);
  sim.data()->SaveData(DataType::All);
  UnitCardData saved;
  ASSERT_TRUE(engine::json::FromJson(sim.saves()->Last("unit_card"), saved).ok());
  std::map<std::pair<int, int>, UnitCardStatData> carried;
  // The save nests groups under their unit type; flattening them to the same key lets one map
  // comparison catch missing, extra and altered groups.
  for (const UnitCardTypeData& t : saved.listOwnUnit)
    for (const UnitCardStatData& g : t.list) carried[{t.type, g.index}] = g;
  EXPECT_EQ(carried, expected);
  ::UserData user;
  ASSERT_TRUE(engine::json::FromJson(sim.saves()->Last("user"), user).ok());
  EXPECT_EQ(user.coin, sim.data()->Coin());
  EXPECT_EQ(user.jewel, sim.data()->Jewel());
  EXPECT_EQ(user.wave, sim.data()->Wave());
}

// The popups' screen for the in-game manager, writing down every reward list it shows.
class OfferingScreen : public velmora::test::PopupsScreen {
 public:
  void ShowReward(const std::vector<RewardGameData>& list) override {
    // The list is copied before the base class handles it, so the record stays valid after the
    // popup is done.
    shown.push_back(list);
    PopupsScreen::ShowReward(list);
  }
  std::vector<std::vector<RewardGameData>> shown;
};

TEST(SimLabTest, ASessionEndsAwayFromTheGameAndTheGreedyPlayerTakesTheTimeRewardTripled) {
  ServerSpecData spec = DefaultSpec();
  // Copied before the spec is moved away, since the expected reward is worked out from it below.
  const CommonMetaData common = spec.Common.front();
  BattleSim::Options o{3};
  o.popups = true;
  o.sessionSeconds = 90.0;
  o.awaySeconds = 3000.0;
  BattleSim sim(std::move(spec), o);
  OfferingScreen screen;
  std::unique_ptr<SimPlayer> greedy = MakeSimPlayer("greedy");
  sim.SetPlayer(greedy.get());
  // With sessions of 90 seconds, 150 seconds of play contain one session end; a second would come
  // at 180. That is why the time away below is exactly one absence.
  sim.Play(BattleSim::StopAt{-1, 150.0});
  EXPECT_EQ(sim.awaySeconds(), 3000.0);
  // The game clock ran on by the time away; the time played did not.
  EXPECT_NEAR(DataManager::NowSeconds() - sim.data()->UserTimeData()->timeRewardT, 0.0, 150.0);
  // Only whole steps count, and the amount is cut to an integer after multiplying, not per step: a
  // rate of 0.5 over five steps would give 2, not 0.
  int steps = static_cast<int>(3000.0f / common.time_reward_get_time);
  int jewels = static_cast<int>(common.time_reward_get_jewel * static_cast<float>(steps));
  int coins = static_cast<int>(common.time_reward_get_coin * static_cast<float>(steps));
  // Guards against a balance whose reward rounds to nothing, which would make the tripled list
  // meaningless.
  ASSERT_GT(coins, 0);
  // The lists are compared element by element, so jewels must come before coins.
  std::vector<RewardGameData> tripled{{eCurrencyType::Jewel, 0, 3 * jewels}, {eCurrencyType::Coin, 0, 3 * coins}};
  EXPECT_NE(std::find(screen.shown.begin(), screen.shown.end(), tripled), screen.shown.end());
  int claims = 0;
  for (const SimPurchase& p : greedy->purchases()) claims += p.kind == SimPurchase::Kind::TimeReward;
  EXPECT_EQ(claims, 1);
  EXPECT_FALSE(PopupManager::GetPopup<PopupTimeReward>() && PopupManager::GetPopup<PopupTimeReward>()->IsShown());
}

TEST(SimLabTest, ComparingTwoDocumentsRunsBothOnTheSameSeedsAndChartsThem) {
  TempDir dir;
  SimLabOptions o;
  o.waves = 3;
  o.firstSeed = 1;
  o.lastSeed = 2;
  o.manySeeds = true;
  // Comparing the default balance with itself makes any difference between the two halves an error
  // of the comparison.
  o.against = DefaultBalancePath();
  o.chart = (dir.path() / "chart.png").string();
  LabOutput r = RunLab(o);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string aHead = "A: default balance\n", bHead = "\nB: balance.json\n";
  size_t a = r.out.find(aHead), b = r.out.find(bHead);
  ASSERT_EQ(a, 0u) << r.out;
  ASSERT_NE(b, std::string::npos) << r.out;
  // The same document on the same seeds: the same report under both names.
  std::string first = r.out.substr(aHead.size(), b - aHead.size());
  // Both headings and the closing summary are cut away. The B heading and the summary marker begin
  // with a newline, so both reports lose the same final line break and can be compared directly.
  std::string second = r.out.substr(b + bHead.size());
  EXPECT_EQ(second.substr(0, second.find("\nmedian wave reached")), first) << r.out;
  std::shared_ptr<engine::Texture> png = engine::Texture::LoadPng(o.chart);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 1920);
  EXPECT_EQ(png->height(), 1080);
  // The second document's colour is drawn (its median over the first's).
  int orange = 0;
  for (uint32_t p : png->pixels()) {
    engine::Color c = engine::Texture::Unpack(p);
    // The colour is matched by ranges, so slightly blended pixels count as well, and the total
    // must exceed what a few stray pixels would give.
    if (c.r > 0.9f && c.g > 0.5f && c.g < 0.7f && c.b < 0.35f) ++orange;
  }
  EXPECT_GT(orange, 500);
}

TEST(SimLabTest, BadRequestsAreRefusedWithAReason) {
  struct Case {
    const char* what;
    SimLabOptions options;
    const char* message;
  };
  SimLabOptions unknownPlayer;
  unknownPlayer.player = "lucky";
  SimLabOptions missingSpec;
  missingSpec.against = "/no/such/balance.json";
  SimLabOptions unwritableCsv;
  unwritableCsv.waves = 1;
  for (Case& c : std::vector<Case>{{"player", unknownPlayer, "no player named 'lucky' (idle, greedy)"},
                                   {"document", missingSpec, "cannot open"}}) {
    // RunSimLab is called directly because a refused request has no CSV for RunLab to read back.
    std::ostringstream out, err;
    EXPECT_EQ(RunSimLab(c.options, out, err), 2) << c.what;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  // RunLab would replace this path with a writable one, so this case also bypasses it.
  unwritableCsv.csv = "/no/such/folder/run.csv";
  std::ostringstream out, err;
  EXPECT_EQ(RunSimLab(unwritableCsv, out, err), 2);
  EXPECT_NE(err.str().find("could not write /no/such/folder/run.csv"), std::string::npos) << err.str();
}

}  // namespace
