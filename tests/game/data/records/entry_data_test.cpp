/*
 * Checks the values that card, quest, upgrade and shop entries derive from their stored fields and
 * the balance row they were built from. An entry points to its row instead of copying it, so the
 * row has to outlive the entry. A card also has live values, which the setters change and SaveData
 * moves into the stored fields.
 */
#include "game/data/records/entry_data.h"

#include <gtest/gtest.h>

#include "game/data/spec/meta_data.h"

namespace {

TEST(EntryDataTest, CardKeepsLiveValuesApartUntilSaved) {
  CardMetaData row;
  row.id = 1002199;
  row.base_level = 2;
  row.damage = 10;
  row.damage_lv = 1.5f;
  row.damage_in_lv = 0.5f;
  row.speed = 2;
  row.speed_lv = 0.25f;

  CardData card(row);
  EXPECT_EQ(card.id, 1002199);
  EXPECT_EQ(card.meta, &row);
  EXPECT_FALSE(card.Acquired());

  card.SetLv(3);
  card.SetExp(40);
  EXPECT_TRUE(card.Acquired());
  EXPECT_EQ(card.lv, 0);  // stored values change only on SaveData
  card.SaveData();
  EXPECT_EQ(card.lv, 3);
  EXPECT_EQ(card.exp, 40);

  EXPECT_EQ(card.TotalLv(), 5);
  // Levels count from 1: base 2 plus 3 gives 5, so damage_lv applies 4 times. The argument 3
  // applies damage_in_lv twice, for 10 + 6 + 1 = 17.
  EXPECT_FLOAT_EQ(card.GetAttackDamage(3), 10 + 1.5f * 4 + 0.5f * 2);
  EXPECT_FLOAT_EQ(card.GetAttackSpeed(), 2 + 0.25f * 4);
  EXPECT_EQ(card.metaId(), 10021);
  EXPECT_EQ(card.GetMetaCardID(), 10021);

  // An unacquired card counts from level 1.
  CardMetaData flat;
  flat.damage = 7;
  flat.damage_lv = 100;
  flat.speed = 1;
  flat.speed_lv = 100;
  CardData none(flat);
  // The steps of 100 expose a miscount: one level too few would give 7 - 100 = -93.
  EXPECT_FLOAT_EQ(none.GetAttackDamage(1), 7);
  EXPECT_FLOAT_EQ(none.GetAttackSpeed(), 1);
}

TEST(EntryDataTest, MetaIdTakesTheFirstFiveDigits) {
  struct Case {
    int id;
    // Shorter ids come back whole, and a minus sign is kept without counting as a digit.
    int meta;
  } cases[] = {{1002199, 10021}, {10021, 10021}, {123, 123}, {0, 0}, {-1234567, -12345}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CardData(c.id, 1).metaId(), c.meta);
  }
}

TEST(EntryDataTest, QuestProgress) {
  QuestMetaData row;
  row.id = 31;
  row.value = 4;
  QuestData quest(row);
  EXPECT_EQ(quest.id, 31);
  EXPECT_EQ(quest.Max(), 4);

  quest.cur = 3;
  // The division must not be done in integers, where 3 / 4 would be 0.
  EXPECT_FLOAT_EQ(quest.Rate(), 0.75f);
  EXPECT_FALSE(quest.IsDone());
  quest.cur = 4;
  EXPECT_TRUE(quest.IsDone());
  EXPECT_FLOAT_EQ(quest.Rate(), 1.0f);
  EXPECT_FALSE(quest.IsRewarded());

  // A target of zero is met and reads as complete, not as a division by zero.
  QuestMetaData open;
  open.value = 0;
  QuestData trivial(open);
  EXPECT_TRUE(trivial.IsDone());
  EXPECT_FLOAT_EQ(trivial.Rate(), 1.0f);
}

TEST(EntryDataTest, UpgradeAndShopEntriesTakeTheRowsId) {
  UpgradeMetaData row;
  row.id = 10005;
  row.max_lv = 20;
  UpgradeData up(row);
  up.lv = 6;
  EXPECT_EQ(up.id, 10005);
  EXPECT_EQ(up.Lv(), 6);
  EXPECT_EQ(up.Max(), 20);
  // Without a balance row the maximum is 0.
  EXPECT_EQ(UpgradeData{}.Max(), 0);

  ShopMetaData shopRow;
  shopRow.id = 8;
  ShopData shop(shopRow);
  EXPECT_EQ(shop.id, 8);
  EXPECT_EQ(shop.meta, &shopRow);
}

}  // namespace
