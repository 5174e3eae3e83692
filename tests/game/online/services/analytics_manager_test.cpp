/*
 * Checks what AnalyticsManager reports by reading the log file that the analytics service writes,
 * one JSON object per line. Waking and each return to the foreground add an activation; the Log
 * calls add events that carry the uid held by DataManager. The service's state is shared by the
 * process, so it is reset before and after each test.
 */
#include "game/online/services/analytics_manager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "engine/services/analytics.h"
#include "tests/support/fixtures.h"

namespace {
using engine::json::Value;

class AnalyticsManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Analytics::ResetForTests();
  }
  void TearDown() override {
    engine::Analytics::ResetForTests();
    WorldTest::TearDown();
  }

  // Every line of the analytics file, parsed.
  std::vector<Value> Lines() {
    // Reads the file afresh on each call, so a test can compare the lines before and after a step.
    std::vector<Value> out;
    std::istringstream in(velmora::test::ReadFile(engine::Analytics::LogPath()));
    for (std::string line; std::getline(in, line);) {
      Value v;
      EXPECT_TRUE(engine::json::Parse(line, v).ok()) << line;
      out.push_back(v);
    }
    return out;
  }
  static std::string Text(const Value& v, const char* key) {
    const Value* x = v.Find(key);
    // A value that is present but not a string also gives "<missing>", so a number where text is
    // expected fails the comparison.
    return x && x->IsString() ? x->AsString() : std::string("<missing>");
  }
};

TEST_F(AnalyticsManagerTest, WakingAndEachReturnReportAnActivation) {
  engine::GameObject::Create("DontDestroyObject")->AddComponent<AnalyticsManager>();
  EXPECT_TRUE(engine::Analytics::IsInitialized()) << "initialised before the first report";
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Text(Lines()[0], "type"), "activate");
  EXPECT_EQ(Text(Lines()[0], "time"), "2026-01-01T00:00:00.000Z");

  engine::Application::SetPaused(true);
  // Going to the background adds nothing; the second line comes with the return.
  EXPECT_EQ(Lines().size(), 1u);
  engine::Application::SetPaused(false);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Text(Lines()[1], "type"), "activate");

  // A refused second manager reports nothing, also on the next return.
  engine::GameObject::Create("again")->AddComponent<AnalyticsManager>();
  EXPECT_EQ(Lines().size(), 2u);
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  // Two managers were created, but the return adds one line, not two.
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(AnalyticsManagerTest, CustomEventsCarryTheirNamesAndThePlayersUid) {
  // The player's data has to exist before the events are logged, since the uid in them is taken
  // from there.
  auto* data = engine::GameObject::Create("data")->AddComponent<DataManager>();
  UserData user;
  user.uid = 700123;
  data->SetUserData(user);
  auto* analytics = engine::GameObject::Create("DontDestroyObject")->AddComponent<AnalyticsManager>();
  analytics->LogAdWatchEvent(RewardVideoLocation::FREE_COIN);
  analytics->LogCurrencyEvent(CurrencyType::JEWEL, CurrencyLocation::REWARD_QUEST, 30);
  analytics->LogCurrencyEvent(CurrencyType::COIN, CurrencyLocation::NONE, -5);
  analytics->LogCommonEvent(CommonEvent::GACHA);

  struct Expected {
    const char* name;
    std::vector<std::pair<const char*, const char*>> parameters;
  };
  const Expected expected[] = {
      {"AD_WATCH", {{"LOCATION", "FREE_COIN"}}},
      {"CURRENCY", {{"TYPE", "JEWEL"}, {"LOCATION", "REWARD_QUEST"}, {"VALUE", "30"}}},
      {"CURRENCY", {{"TYPE", "COIN"}, {"LOCATION", "NONE"}, {"VALUE", "-5"}}},
      {"COMMON", {{"EVENT", "GACHA"}}},
  };
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);  // the activation first
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Value& line = lines[i + 1];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(Text(line, "type"), "event");
    EXPECT_EQ(Text(line, "name"), expected[i].name);
    // The key must be there even though its value is null; leaving it out would be a different
    // line.
    ASSERT_NE(line.Find("valueToSum"), nullptr);
    EXPECT_TRUE(line.Find("valueToSum")->IsNull());
    const Value* p = line.Find("parameters");
    ASSERT_TRUE(p && p->IsObject());
    // The extra one is USER_ID, which comes before the event's own parameters. For CURRENCY that
    // makes four: USER_ID, TYPE, LOCATION and VALUE.
    ASSERT_EQ(p->AsObject().size(), expected[i].parameters.size() + 1);
    EXPECT_EQ(p->AsObject()[0].first, "USER_ID");
    ASSERT_TRUE(p->AsObject()[0].second.IsInteger()) << "the uid is a number";
    EXPECT_EQ(p->AsObject()[0].second.AsInt(), 700123);
    // These values are all text, even the amount: 30 is written as "30", in contrast to the
    // numeric uid.
    for (const auto& [key, value] : expected[i].parameters) EXPECT_EQ(Text(*p, key), value) << key;
  }
}

}  // namespace
