/*
 * Tests the lookups that SpecDataManager offers over parsed balance tables. Make parses a
 * document, moves it into a fresh component and returns that component for querying. Lookups that
 * return a row answer null when nothing matches, list lookups answer an empty list, and the
 * numeric ones answer -1.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/data/spec_data_manager.h"
#include "tests/support/fixtures.h"

class SpecDataManagerTest : public velmora::test::WorldTest {
 protected:
  SpecDataManager* Make(const char* doc) {
    auto* m = engine::GameObject::Create("spec")->AddComponent<SpecDataManager>();
    ServerSpecData d;
    EXPECT_TRUE(ServerSpecData::Parse(doc, d).ok());
    m->SetServerSpecData(std::move(d));
    return m;
  }
};

TEST_F(SpecDataManagerTest, LookupsTakeTheFirstMatchAndAnswerNoneOrMinusOne) {
  SpecDataManager* m = Make(R"({
    "UnitStat":[{"id":20001,"star":1,"need_count":3,"need_coin":3000000000},
                {"id":20001,"star":1,"need_count":9,"need_coin":9}],
    "Shop":[{"id":1,"product_type":9,"currency_type":3,"box_type":1},
            {"id":2,"product_type":9,"currency_type":1,"currency_count":5},
            {"id":3,"product_type":1,"currency_type":2}],
    "Chest":[{"id":1,"box_type":4,"appear_count":3},{"id":2,"box_type":4,"rate":50}]})");
  EXPECT_TRUE(m->IsDataLoaded());
  EXPECT_EQ(SpecDataManager::Instance(), m);
  // Two rows share unit 20001 and star 1; the cost and the card count both come from the first.
  EXPECT_EQ(m->GetUnitCoinCost(20001, 1), 3000000000LL);
  EXPECT_EQ(m->GetUnitNeedCardCount(20001, 1), 3);
  // The answer -1 keeps a missing row apart from a price of zero.
  EXPECT_EQ(m->GetUnitCoinCost(20001, 2), -1);
  EXPECT_EQ(m->GetUnitNeedCardCount(20002, 1), -1);
  EXPECT_EQ(m->GetCommonData(), nullptr);
  // Without a currency the first row of product 9 wins, id 1. Asking for currency 1 skips it and
  // finds id 2, and currency 4 matches neither.
  EXPECT_EQ(m->GetShopMetaData(9)->id, 1);
  EXPECT_EQ(m->GetShopMetaData(9, 1)->id, 2);
  EXPECT_EQ(m->GetShopMetaData(9, 4), nullptr);
  EXPECT_EQ(m->GetShopMetaListData(9).size(), 2u);
  EXPECT_TRUE(m->GetShopMetaListData(77).empty());
  EXPECT_EQ(m->GetChestMetaData(4)->id, 1);
  EXPECT_EQ(m->GetChestMetaDataList(4).size(), 2u);
  EXPECT_EQ(m->GetChestMetaData(1), nullptr);
}

TEST_F(SpecDataManagerTest, StartsEmpty) {
  auto* m = engine::GameObject::Create("spec")->AddComponent<SpecDataManager>();
  // Before any document is set, the tables can still be queried and read as empty.
  EXPECT_FALSE(m->IsDataLoaded());
  EXPECT_TRUE(m->Unit().empty());
  EXPECT_EQ(m->GetCommonData(), nullptr);
  m->SetSpecVersion(7);
  EXPECT_EQ(m->SpecVersion(), 7);
}
