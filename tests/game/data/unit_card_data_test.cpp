/*
 * Tests the player's legion: card counts for each unit type, the groups recruited from them, and
 * their star upgrades. Cards are added to a type record, recruiting spends them to append a group,
 * and upgrading spends them to raise a group found by type and index. Both purchases take the
 * price either as an argument or, when it is left out, from the balance tables. A refused purchase
 * must leave cards and groups unchanged.
 */
#include "game/data/records/unit_card_data.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "game/data/spec_data_manager.h"
#include "tests/support/fixtures.h"

namespace {

constexpr int kGuard = 20001;
constexpr int kArchor = 20002;
constexpr int kKnight = 20003;

// Leaves type unset, so a test that needs it on a group assigns it separately.
UnitCardStatData Group(int index, int star, bool use, int posIdx = 0) {
  UnitCardStatData g;
  g.index = index;
  g.level = 1;
  g.star = star;
  g.isUse = use;
  g.posIdx = posIdx;
  return g;
}

TEST(UnitCardDataTest, AddUnitCardCreatesTheTypeRecordOnce) {
  UnitCardData legion;
  // The first card creates the record with no groups in it; owning cards is separate from owning a
  // group.
  legion.AddUnitCard(kArchor, 1);
  ASSERT_EQ(legion.listOwnUnit.size(), 1u);
  EXPECT_EQ(legion.listOwnUnit[0].type, kArchor);
  EXPECT_EQ(legion.listOwnUnit[0].cardCount, 1);
  EXPECT_TRUE(legion.listOwnUnit[0].list.empty());

  legion.AddUnitCard(kArchor, 4);
  legion.AddUnitCard(kGuard, 2);
  ASSERT_EQ(legion.listOwnUnit.size(), 2u);
  EXPECT_EQ(legion.GetUnitCardCount(kArchor), 5);
  EXPECT_EQ(legion.GetUnitCardCount(kGuard), 2);
  // A type without a record counts as zero cards, not as an error.
  EXPECT_EQ(legion.GetUnitCardCount(kKnight), 0);
  EXPECT_EQ(legion.listOwnUnit[1].type, kGuard);  // in the order first added
}

TEST(UnitCardDataTest, GetUseUnitFillsTheTypeOfLoadedGroups) {
  // A stored legion carries no type on its groups.
  const char* stored =
      R"({"listOwnUnit":[)"
      R"({"type":20003,"cardCount":0,"list":[{"index":1,"level":1,"star":1,"posIdx":5,"isUse":true},)"
      R"({"index":2,"level":1,"star":1,"posIdx":0,"isUse":false}]},)"
      R"({"type":20001,"cardCount":3,"list":[{"index":1,"level":2,"star":2,"posIdx":1,"isUse":true},)"
      R"({"index":2,"level":1,"star":1,"posIdx":2,"isUse":true}]}]})";
  UnitCardData legion;
  ASSERT_TRUE(engine::json::FromJson(stored, legion).ok());
  // Confirms that loading leaves type at 0, so the types seen below must have been filled in by
  // GetUseUnit.
  for (const auto& t : legion.listOwnUnit)
    for (const auto& g : t.list) ASSERT_EQ(g.type, 0);

  std::vector<UnitCardStatData*> used = legion.GetUseUnit();
  // Four groups are stored, but the second Knight group is not in use and is left out.
  ASSERT_EQ(used.size(), 3u);
  // Type by type in list order, groups in list order.
  EXPECT_EQ(used[0]->type, kKnight);
  EXPECT_EQ(used[0]->index, 1);
  EXPECT_EQ(used[1]->type, kGuard);
  EXPECT_EQ(used[1]->index, 1);
  EXPECT_EQ(used[2]->type, kGuard);
  EXPECT_EQ(used[2]->index, 2);

  // The list leads into the legion: placing through it changes the record.
  used[0]->isUse = false;
  EXPECT_FALSE(legion.GetUnitStatData(kKnight, 1)->isUse);
  EXPECT_EQ(legion.GetUseUnit().size(), 2u);
}

TEST(UnitCardDataTest, Lookups) {
  UnitCardData legion;
  // The indices are 1 and 3, so looking up 2 must fail although two groups exist: an index is an
  // identifier, not a position in the list.
  legion.listOwnUnit.push_back({kGuard, 0, {Group(1, 1, true), Group(3, 2, false)}});
  EXPECT_EQ(legion.GetUnitType(kGuard), &legion.listOwnUnit[0]);
  EXPECT_EQ(legion.GetUnitType(kArchor), nullptr);
  ASSERT_NE(legion.GetUnitStatData(kGuard, 3), nullptr);
  EXPECT_EQ(legion.GetUnitStatData(kGuard, 3)->star, 2);
  EXPECT_EQ(legion.GetUnitStatData(kGuard, 2), nullptr);
  EXPECT_EQ(legion.GetUnitStatData(kArchor, 1), nullptr);  // no type record: none, no crash

  UnitCardStatData fresh = UnitCardData::NewUnitStatData(4, kArchor);
  EXPECT_EQ(fresh.index, 4);
  EXPECT_EQ(fresh.type, kArchor);
  EXPECT_EQ(fresh.level, 1);
  EXPECT_EQ(fresh.star, 1);
  EXPECT_FALSE(fresh.isUse);
  EXPECT_EQ(legion.GetUnitType(kArchor), nullptr);  // not attached
}

TEST(UnitCardDataTest, RecruitPaysTheCardsOfStarOne) {
  struct Case {
    const char* what;
    bool hasRecord;
    int cards;
    int need;
    bool recruited;
    int cardsAfter;
  } cases[] = {
      {"exactly enough", true, 5, 5, true, 0},   {"more than enough", true, 7, 5, true, 2},
      {"one short", true, 4, 5, false, 4},       {"free", true, 0, 0, true, 0},
      {"no balance row", true, 9, -1, false, 9}, {"no type record", false, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCardData legion;
    if (c.hasRecord) legion.AddUnitCard(kGuard, c.cards);
    UnitCardStatData candidate = UnitCardData::NewUnitStatData(2, kGuard);
    EXPECT_EQ(legion.AddUnitStatData(candidate, c.need), c.recruited);
    EXPECT_EQ(legion.GetUnitCardCount(kGuard), c.cardsAfter);
    const UnitCardTypeData* t = legion.GetUnitType(kGuard);
    // Without a type record there is no list to read, so the count is taken as zero.
    size_t groups = t ? t->list.size() : 0;
    EXPECT_EQ(groups, c.recruited ? 1u : 0u);
    if (c.recruited) {
      // The group keeps the candidate's index and starts out of use.
      EXPECT_EQ(t->list[0].index, 2);
      EXPECT_FALSE(t->list[0].isUse);
    }
  }
}

TEST(UnitCardDataTest, StarUpRaisesTheOwnedGroupWithTheSameIndex) {
  struct Case {
    const char* what;
    int cards;
    int need;
    int index;
    bool raised;
    int cardsAfter;
  } cases[] = {
      {"exactly enough", 6, 6, 2, true, 0},
      {"short", 5, 6, 2, false, 5},
      {"no balance row (highest star)", 50, -1, 2, false, 50},
      {"group not owned", 50, 6, 9, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCardData legion;
    legion.listOwnUnit.push_back({kGuard, c.cards, {Group(1, 1, true), Group(2, 2, false)}});
    // The legion screen hands over a copy that knows its type.
    UnitCardStatData shown = legion.listOwnUnit[0].list[1];
    shown.type = kGuard;
    // In the last case the index becomes 9, which matches no group, so the 50 cards must stay
    // unspent.
    shown.index = c.index;
    EXPECT_EQ(legion.UpgradeUnitStatData(shown, c.need), c.raised);
    EXPECT_EQ(legion.GetUnitCardCount(kGuard), c.cardsAfter);
    // Reads group 2 whatever index was asked for, so a raise of the wrong group would show here
    // and in the check of group 1.
    EXPECT_EQ(legion.GetUnitStatData(kGuard, 2)->star, c.raised ? 3 : 2);
    EXPECT_EQ(legion.GetUnitStatData(kGuard, 1)->star, 1);
  }

  UnitCardData empty;
  UnitCardStatData stranger = UnitCardData::NewUnitStatData(1, kArchor);
  // Even at a price of 0 an unknown type is refused, and the attempt must not create a record for
  // it.
  EXPECT_FALSE(empty.UpgradeUnitStatData(stranger, 0));
  EXPECT_TRUE(empty.listOwnUnit.empty());
}

// The balance tables live in a component on a game object, so these tests need the world fixture.
class UnitCardPricingTest : public velmora::test::WorldTest {};

TEST_F(UnitCardPricingTest, PricesComeFromTheUnitStatRowOfTheStarReached) {
  auto* tables = engine::GameObject::Create("Tables")->AddComponent<SpecDataManager>();
  ServerSpecData doc;
  auto row = [](int id, int star, int need) {
    UnitStatMetaData r;
    r.id = id;
    r.star = star;
    r.need_count = need;
    return r;
  };
  // The duplicate star-2 row costs 99, more than the legion ever holds, so the upgrade succeeds
  // only if the first row is used.
  doc.UnitStat = {row(kGuard, 1, 3), row(kGuard, 2, 10), row(kGuard, 2, 99)};
  tables->SetServerSpecData(doc);

  UnitCardData legion;
  legion.AddUnitCard(kGuard, 13);
  // No price is passed, so it comes from the star-1 row: 13 - 3 leaves 10 cards.
  ASSERT_TRUE(legion.AddUnitStatData(UnitCardData::NewUnitStatData(1, kGuard)));
  EXPECT_EQ(legion.GetUnitCardCount(kGuard), 10);

  UnitCardStatData group = *legion.GetUnitStatData(kGuard, 1);
  // The upgrade finds its record by type, so the copy is given one before it is handed over.
  group.type = kGuard;
  ASSERT_TRUE(legion.UpgradeUnitStatData(group));  // the first star-2 row: 10 cards
  EXPECT_EQ(legion.GetUnitCardCount(kGuard), 0);
  EXPECT_EQ(legion.GetUnitStatData(kGuard, 1)->star, 2);

  // Star 3 has no row: the legion refuses rather than pay a negative price.
  legion.AddUnitCard(kGuard, 5);
  group = *legion.GetUnitStatData(kGuard, 1);
  group.type = kGuard;
  // Comparing 5 cards with a price of -1 would pass and leave 5 + 1 = 6, so the missing row has to
  // be caught before paying.
  EXPECT_FALSE(legion.UpgradeUnitStatData(group));
  EXPECT_EQ(legion.GetUnitCardCount(kGuard), 5);
}

TEST_F(UnitCardPricingTest, WithoutBalanceTablesNothingIsBought) {
  UnitCardData legion;
  legion.AddUnitCard(kGuard, 10);
  // No SpecDataManager was created here. The purchase must fail with a logged error and keep all
  // 10 cards, not treat the missing price as free.
  EXPECT_FALSE(legion.AddUnitStatData(UnitCardData::NewUnitStatData(1, kGuard)));
  EXPECT_EQ(legion.GetUnitCardCount(kGuard), 10);
  EXPECT_TRUE(log().ContainsError("no balance tables"));
}

}  // namespace
