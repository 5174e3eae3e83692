/*
 * Tests the player's nine default unit slots and raising their levels one at a time by slot index.
 */
#include "game/data/user_unit_data.h"

#include <gtest/gtest.h>

namespace {

TEST(UserUnitDataTest, StartsWithNineSlotsAtLevelOne) {
  User_Data user;
  const auto& slots = user.GetUserUnitData();
  const eUnitType expected[] = {eUnitType::Knight,     eUnitType::Guard,  eUnitType::Guard,
                                eUnitType::Spear,      eUnitType::Guard,  eUnitType::Guard,
                                eUnitType::DarkHunter, eUnitType::Archor, eUnitType::Archor};
  ASSERT_EQ(slots.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    // Slot indices start at 1, so the slot at position 0 has index 1.
    EXPECT_EQ(slots[static_cast<size_t>(i)].index, i + 1);
    EXPECT_EQ(slots[static_cast<size_t>(i)].type, expected[i]);
    EXPECT_EQ(slots[static_cast<size_t>(i)].level, 1);
  }
  // A second call returns the same list and must not append another nine slots.
  EXPECT_EQ(&user.GetUserUnitData(), &slots);  // filled once
  EXPECT_EQ(user.listUnitData.size(), 9u);
}

TEST(UserUnitDataTest, UpgradeRaisesOneSlot) {
  User_Data user;
  user.UpgradeUserUnit(4);
  user.UpgradeUserUnit(4);
  user.UpgradeUserUnit(42);  // no such slot: nothing
  // Two upgrades take slot 4 from level 1 to 3 while its neighbour stays at 1. A level of -1 means
  // that no such slot exists.
  EXPECT_EQ(user.GetUnitLevel(4), 3);
  EXPECT_EQ(user.GetUnitLevel(5), 1);
  EXPECT_EQ(user.GetUnitLevel(42), -1);
}

}  // namespace
