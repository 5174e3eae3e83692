/*
 * Pins down the results of the small helpers for versions, number texts, geometry, random picks,
 * JSON lists and arrays, largely as inputs paired with expected outputs. These tests need no
 * world. The address test changes an environment variable and puts it back, since StringConst is
 * shared by the whole process. The asset lookup at the end works on components and therefore runs
 * in a WorldTest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/app/constants.h"
#include "game/app/game_util.h"
#include "game/app/json_helper.h"
#include "game/app/ostrel_utils.h"
#include "game/app/string_const.h"

using Ostrel::Utils;

TEST(UtilsTest, VersionAsNumber) {
  struct Case {
    const char* text;
    int number;
  };
  // The numbers follow first part × 1000 + second × 100 + third, with the third cut to its first
  // two digits: 1.2.3 gives 1000 + 200 + 3, and in 1.0.105 the 105 counts as 10. Anything but
  // three parts gives 0.
  const Case cases[] = {{"1.2.3", 1203}, {"1.0.15", 1015}, {"1.0.105", 1010}, {"2.0", 0},
                        {"1.2.3.4", 0},  {"", 0},           {"3.1.0", 3100}};
  for (auto& c : cases) EXPECT_EQ(Utils::GetVersionAsNumber(c.text), c.number) << c.text;
}

TEST(UtilsTest, NumberTexts) {
  struct Case {
    double value;
    const char* text;
  };
  // Decimals are cut after two places and not rounded, so 999999 stays 999.99K and never becomes
  // 1000K; trailing zeros go, as in 1.5M. Below 1000 the whole fraction is dropped. Letter pairs
  // serve as units from 1e15: aa, then ab at 1e18.
  const Case format[] = {{0.5, "0"},       {999.999, "999"},  {1000, "1K"},     {1234, "1.23K"},
                         {1500000, "1.5M"}, {2.5e15, "2.5aa"}, {1e18, "1ab"},    {7, "7"},
                         {999999, "999.99K"}};
  for (auto& c : format) EXPECT_EQ(Utils::FormatNumber(c.value), c.text) << c.value;

  struct Money {
    int64_t value;
    const char* comma;
    const char* unit;
  };
  // Unlike FormatNumber, the unit text keeps all the digits, as in 1.234567M. A negative amount
  // gets its commas but is not shortened to a unit.
  const Money money[] = {{0, "0", "0"},
                         {999, "999", "999"},
                         {1000, "1,000", "1K"},
                         {1500, "1,500", "1.5K"},
                         {999999, "999,999", "999.999K"},
                         {1234567, "1,234,567", "1.234567M"},
                         {2000000, "2,000,000", "2M"},
                         {-1234, "-1,234", "-1234"}};
  for (auto& m : money) {
    EXPECT_EQ(GameUtil::GetThousandCommaText(m.value), m.comma) << m.value;
    EXPECT_EQ(GameUtil::GetConvertUnit(m.value), m.unit) << m.value;
  }
}

TEST(UtilsTest, SortOrderTeamsAndGeometry) {
  // Both values fit 2000 - 100 × y without the fraction: y = -1.234 gives 2123.4 and so 2123. A
  // lower position gets a higher order.
  EXPECT_EQ(GameUtil::GetSortOrderByPosY(-1.234f), 2123);
  EXPECT_EQ(GameUtil::GetSortOrderByPosY(0.5f), 1950);
  EXPECT_EQ(GameUtil::GetTargetTeam(eUnitTeamType::Ally), eUnitTeamType::Enemy);
  EXPECT_EQ(GameUtil::GetTargetTeam(eUnitTeamType::Enemy), eUnitTeamType::Ally);
  EXPECT_STREQ(GameUtil::GetTeamTag(eUnitTeamType::Enemy), "Enemy");
  EXPECT_STREQ(CommonDefine::TAG.WALL_COLLISION_Y, "WallCollisionY");

  // The angle is in degrees, so 90 points along y with the full speed of 2. The x part is compared
  // with a tolerance because the cosine of a rounded right angle is not exactly zero.
  engine::Vector3 v = Utils::GetVelocity(90.0f, 2.0f);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 2.0f, 1e-5f);
  engine::Vector3 p = Utils::CalcPosition({100, 100, 0}, 0.0f, 3.0f);
  EXPECT_FLOAT_EQ(p.x, 3.0f) << "the position does not enter the result";
  // Halfway along, the three points weigh 0.25, 0.5 and 0.25: x = 0.5 × 2 + 0.25 × 4 = 2 and y =
  // 0.5 × 2 = 1.
  engine::Vector3 q = Utils::BezierCurve(0.5f, {0, 0, 0}, {2, 2, 0}, {4, 0, 0});
  EXPECT_FLOAT_EQ(q.x, 2.0f);
  EXPECT_FLOAT_EQ(q.y, 1.0f);
  EXPECT_FLOAT_EQ(Utils::RoundFloat(1.23456f, 2), 1.23f);
  EXPECT_EQ(Utils::ColorFromHTMLString("nonsense"), engine::Color::white());
  EXPECT_EQ(Utils::ColorFromHTMLString("#000000"), engine::Color::black());
}

TEST(UtilsTest, RandomPicksStayInRange) {
  // A fixed seed makes the 200 picks the same in each run.
  engine::Random::InitState(3);
  std::vector<int> list{1, 2, 3, 4, 5};
  for (int i = 0; i < 200; ++i) {
    std::optional<int> v = Utils::RandomPick(list);
    ASSERT_TRUE(v.has_value());
    ASSERT_GE(*v, 1);
    ASSERT_LE(*v, 5);
  }
  // The optional result keeps an empty list apart from a picked 0.
  EXPECT_EQ(Utils::RandomPick(std::vector<int>{}), std::nullopt) << "nothing to pick";
  EXPECT_EQ(Utils::RandomPick(std::vector<std::string>{}).value_or("none"), "none");
  Utils::Shuffle(list);
  // Sorting a copy shows that the shuffle neither lost nor doubled an element; the shuffled order
  // itself is not checked.
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(Utils::CheckProbability(0.0f) && Utils::CheckProbability(0.0f) &&
               Utils::CheckProbability(0.0f));
}

TEST(JsonHelperTest, WrappedListsAndArrays) {
  std::vector<JsonSampleData> list{{1, "a", JsonSampleEnum::Male}, {2, "b", JsonSampleEnum::Female}};
  std::string text = JsonHelper::ListToJson(list);
  EXPECT_EQ(text, R"({"items":[{"id":1,"name":"a","sex":0},{"id":2,"name":"b","sex":1}]})");
  // FixJson puts the bare array under "items", the key the list reader expects. "NAME" still fills
  // name, so case is ignored, and the absent sex keeps its zero value, Male.
  auto back = JsonHelper::ListFromJson<JsonSampleData>(JsonHelper::FixJson(R"([{"id":7,"NAME":"x"}])"));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].ToString(), "7 x Male");
  EXPECT_EQ(JsonHelper::FixJson("[1]"), "{\"items\":[1]}");
  engine::json::Status st;
  // Broken text still returns an object with default values, so only the status tells it from a
  // real entry with id 0.
  JsonSampleData bad = JsonHelper::FromJson<JsonSampleData>("{\"id\":", &st);
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(bad.id, 0);

  std::vector<int> arr{1, 2, 3};
  // Valid indexes are 0 to 2 here; one below and one above leave the array as it was.
  ArrayHelper::DeleteArrayElement(arr, -1);
  ArrayHelper::DeleteArrayElement(arr, 3);
  EXPECT_EQ(arr, (std::vector<int>{1, 2, 3}));
  ArrayHelper::DeleteArrayElement(arr, 1);
  EXPECT_EQ(arr, (std::vector<int>{1, 3}));
  EXPECT_EQ(ArrayHelper::AddArrayElement(arr, 9), 9);
  // Without a value a default element is added, the 0 at the end.
  ArrayHelper::AddArrayElement(arr);
  EXPECT_EQ(arr, (std::vector<int>{1, 3, 9, 0}));
}

TEST(StringConstTest, SettingsWithDefaults) {
  StringConst::Reload();
  EXPECT_EQ(StringConst::PACKAGE(), "com.kestrune.tallowmere");
  EXPECT_EQ(StringConst::MARKET_URL(), "market://details?id=com.kestrune.tallowmere");
  EXPECT_TRUE(StringConst::server_DEV().ends_with("/tallowmere/"));
  EXPECT_TRUE(StringConst::cdn_DEV().ends_with("/tallowmere/dev/tallowmere-spec-{0}.json"));
  EXPECT_TRUE(StringConst::cdn_REAL().ends_with("/prod/sablewind-spec-{0}.json"));
  // The variable takes precedence over the built-in default, but is seen only after the next
  // Reload().
  setenv("VELMORA_SERVER_DEV", "https://example.test/tallowmere/", 1);
  StringConst::Reload();
  EXPECT_EQ(StringConst::server_DEV(), "https://example.test/tallowmere/");
  // The environment belongs to the whole process, so the variable is removed and the default read
  // again for the tests that follow.
  unsetenv("VELMORA_SERVER_DEV");
  StringConst::Reload();
}

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "game/app/image_manager.h"
#include "game/app/res_manager.h"
#include "tests/support/fixtures.h"

class AssetLookupTest : public velmora::test::WorldTest {};

TEST_F(AssetLookupTest, PortraitsByTypeAndIconsByName) {
  auto* res = engine::GameObject::Create("res")->AddComponent<ResManager>();
  auto tex = engine::Texture::Create(4, 4);
  auto a = engine::Sprite::Create(tex);
  auto b = engine::Sprite::Create(tex);
  res->listUnitProfile = {{eUnitType::Archor, a}, {eUnitType::Archor, b}};
  EXPECT_EQ(ResManager::Instance()->GetUnitProfile(eUnitType::Archor), a) << "the first match";
  EXPECT_EQ(res->GetUnitProfile(eUnitType::Guard), nullptr);

  auto* images = engine::GameObject::Create("img")->AddComponent<ImageManager>();
  images->iconAtlas.Add("icon_12", b);
  EXPECT_EQ(images->GetBossIconSprite(12), b);
  // The name must match as a whole: "icon_1" is not found although "icon_12" begins with it.
  EXPECT_EQ(images->GetBossIconSprite(1), nullptr);
}
