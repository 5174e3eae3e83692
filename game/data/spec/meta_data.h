/*
 * Defines the balance rows as plain structs that hand their fields to a visitor, one key and one
 * member at a time, so the same listing can serve reading and writing. Nothing here is virtual: a
 * derived row's Fields hides its base's and has to call it by name. Most rows only carry data; the
 * wave rows also decide which waves they cover, and ChestMetaData derives rounded bounds from its
 * amounts. Range checks on the loaded tables are made by BalanceValidator, not by the rows.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/nullable_string.h"
#include "game/data/spec/spec_enums.h"

// The balance rows. Field names are the document's keys; fields are listed base first, in
// declaration order. Reading matches keys without regard to letter case and leaves missing
// fields at zero.

struct GameMetaData {
  // Its role differs by table. In Unit and UnitStat it is the unit type, so UnitStat rows of one
  // type share an id and differ by star; in InitUnit it labels the row, and the type is in
  // unit_id.
  int id = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
  }
};

struct LocalizedMetaData : GameMetaData {
  int name_key = 0;
  int desc_key = 0;
  // No text table is loaded, so names and descriptions are empty.
  std::string GetName() const { return {}; }
  std::string GetDesc() const { return {}; }
  template <class V>
  void Fields(V& v) {
    // Without this call the visitor would never see id, because this Fields hides the base's.
    GameMetaData::Fields(v);
    v("name_key", name_key);
    v("desc_key", desc_key);
  }
};

// The validator wants a row for each type from Guard to WolfRider, since each can take the field
// as an enemy.
struct UnitMetaData : GameMetaData {
  engine::NullableString name;
  float move_spd = 0.0f;
  float atk_spd = 0.0f;
  int max_card_count = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("name", name);
    v("move_spd", move_spd);
    v("atk_spd", atk_spd);
    v("max_card_count", max_card_count);
  }
};

// Found by id and star together. The card price sits on the star being reached: going from star 2
// to star 3 pays the need_count of the star 3 row.
struct UnitStatMetaData : GameMetaData {
  int star = 0;
  int hp = 0;
  int atk = 0;
  int def = 0;
  // Must be above 0, as must hp; the 0 left by a missing key is reported by the validator.
  int unit_count = 0;
  int need_count = 0;
  int64_t need_coin = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("star", star);
    v("hp", hp);
    v("atk", atk);
    v("def", def);
    v("unit_count", unit_count);
    v("need_count", need_count);
    v("need_coin", need_coin);
  }
};

// One group of the starting legion. unit_id needs a Unit row, and unit_id with star needs a
// UnitStat row.
struct InitUnitMetaData : GameMetaData {
  int unit_id = 0;
  int index = 0;
  int level = 0;
  int star = 0;
  // Grid slot from 1 to 9, checked only for a placed group.
  int pos_idx = 0;
  // A flag kept as a number; the validator takes exactly 1 as placed.
  int use = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("unit_id", unit_id);
    v("index", index);
    v("level", level);
    v("star", star);
    v("pos_idx", pos_idx);
    v("use", use);
  }
};

// The economy constants, all float even where they count whole things. A float holds whole numbers
// exactly up to 16777216; an amount of 16777217 would be stored as 16777216.
struct CommonMetaData : GameMetaData {
  float level_up_value = 0.0f;
  float level_1_cost = 0.0f;
  float level_up_cost_gap = 0.0f;
  // Must be at least 1, so a missing key, which leaves 0, is reported.
  float max_level = 0.0f;
  float init_coin = 0.0f;
  float init_jewel = 0.0f;
  float ads_fast_time = 0.0f;
  // Has to be above 0, as do enemy_level_value, wave_per_coin and time_reward_get_time; the
  // starting value 0 is not a usable one for these.
  float enemy_level_wave = 0.0f;
  float enemy_level_value = 0.0f;
  float unit_die_coin = 0.0f;
  float wave_per_coin = 0.0f;
  float add_wave_coin_rate = 0.0f;
  float fly_velocity = 0.0f;
  float ad_jewel_time = 0.0f;
  float ad_chest_time = 0.0f;
  float time_reward_get_time = 0.0f;
  float time_reward_get_max_time = 0.0f;
  float time_reward_get_coin = 0.0f;
  float time_reward_get_jewel = 0.0f;
  float wave_reward_jewel = 0.0f;
  float damage_value = 0.0f;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("level_up_value", level_up_value);
    v("level_1_cost", level_1_cost);
    v("level_up_cost_gap", level_up_cost_gap);
    v("max_level", max_level);
    v("init_coin", init_coin);
    v("init_jewel", init_jewel);
    v("ads_fast_time", ads_fast_time);
    v("enemy_level_wave", enemy_level_wave);
    v("enemy_level_value", enemy_level_value);
    v("unit_die_coin", unit_die_coin);
    v("wave_per_coin", wave_per_coin);
    v("add_wave_coin_rate", add_wave_coin_rate);
    v("fly_velocity", fly_velocity);
    v("ad_jewel_time", ad_jewel_time);
    v("ad_chest_time", ad_chest_time);
    v("time_reward_get_time", time_reward_get_time);
    v("time_reward_get_max_time", time_reward_get_max_time);
    v("time_reward_get_coin", time_reward_get_coin);
    v("time_reward_get_jewel", time_reward_get_jewel);
    v("wave_reward_jewel", wave_reward_jewel);
    v("damage_value", damage_value);
  }
};

// product_type is not unique: the validator asks for at least one row of each required type, and
// several rows may share one.
struct ShopMetaData : GameMetaData {
  engine::NullableString product_id;
  int product_type = 0;
  int currency_type = 0;
  // Names a chest by its CardChestMetaData box_type, and is checked only when currency_type is
  // eCurrencyType::Chest.
  int box_type = 0;
  int currency_count = 0;
  int price = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("product_id", product_id);
    v("product_type", product_type);
    v("currency_type", currency_type);
    v("box_type", box_type);
    v("currency_count", currency_count);
    v("price", price);
  }
};

// Shop rows refer to a chest by box_type, not by id, and several rows may carry the same box_type.
struct CardChestMetaData : GameMetaData {
  int box_type = 0;
  engine::NullableString name;
  int appear_count = 0;
  int rate = 0;
  int currency_type = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("box_type", box_type);
    v("name", name);
    v("appear_count", appear_count);
    v("rate", rate);
    v("currency_type", currency_type);
  }
};

// A row covers every wave w with wave_min < w <= wave_max; a negative wave_max is open upwards.
struct EnemyStarMetaData : GameMetaData {
  int wave_min = 0;
  int wave_max = 0;
  // Both star bounds are inclusive, and star_min may not exceed star_max. Each star between them
  // needs a UnitStat row for the types the row can draw.
  int star_min = 0;
  int star_max = 0;
  // With 10 and 20 this covers 11 to 20 but not 10, so the next row can start with wave_min 20 and
  // not overlap. A wave_max of -1 leaves it open, while 0, the value of a missing key, covers no
  // wave from 1 up. Span in the validator states the same rule as a closed range, so the two must
  // change together.
  bool Covers(int wave) const { return wave_min < wave && (wave <= wave_max || wave_max < 0); }
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("wave_min", wave_min);
    v("wave_max", wave_max);
    v("star_min", star_min);
    v("star_max", star_max);
  }
};

// The wave bounds follow the same rule as in EnemyStarMetaData. The validator accepts a count_min
// of 0 but not a negative one, nor one above count_max.
struct EnemyCountMetaData : GameMetaData {
  int wave_min = 0;
  int wave_max = 0;
  int count_min = 0;
  int count_max = 0;
  bool Covers(int wave) const { return wave_min < wave && (wave <= wave_max || wave_max < 0); }
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("wave_min", wave_min);
    v("wave_max", wave_max);
    v("count_min", count_min);
    v("count_max", count_max);
  }
};

// Row shapes of the same family that no table of the document fills; the card, upgrade, quest
// and reward records refer to them.

struct CardMetaData : LocalizedMetaData {
  int grade = 0;
  int rarity = 0;
  TargetType target = TargetType::NONE;
  int base_level = 0;
  int max_level = 0;
  // Starts as PHYSICAL, so a row without this key counts as physical.
  CardType type = CardType::PHYSICAL;
  engine::NullableString visible;
  // Each name carries its own = 0, because an initializer applies only to the name it follows; one
  // added without it would start undefined.
  float damage = 0, damage_lv = 0, damage_in_lv = 0, speed = 0, speed_lv = 0, critical = 0,
        critical_lv = 0, damage_s = 0, damage_s_lv = 0, damage_s_in_lv = 0, speed_s = 0,
        speed_s_lv = 0, speed_s_in_lv = 0, duration_s = 0, duration_s_lv = 0;
  template <class V>
  void Fields(V& v) {
    LocalizedMetaData::Fields(v);
    v("grade", grade);
    v("rarity", rarity);
    // Enums reach the visitor as their own types, so it has to accept them besides numbers and
    // strings.
    v("target", target);
    v("base_level", base_level);
    v("max_level", max_level);
    v("type", type);
    v("visible", visible);
    v("damage", damage);
    v("damage_lv", damage_lv);
    v("damage_in_lv", damage_in_lv);
    v("speed", speed);
    v("speed_lv", speed_lv);
    v("critical", critical);
    v("critical_lv", critical_lv);
    v("damage_s", damage_s);
    v("damage_s_lv", damage_s_lv);
    v("damage_s_in_lv", damage_s_in_lv);
    v("speed_s", speed_s);
    v("speed_s_lv", speed_s_lv);
    v("speed_s_in_lv", speed_s_in_lv);
    v("duration_s", duration_s);
    v("duration_s_lv", duration_s_lv);
  }
};

// Has no GameMetaData base and no id, so code that expects either cannot take this row.
struct CardUpgradeMetaData {
  int grade = 0, lv = 0, need_card = 0, need_coin = 0, exp = 0;
  template <class V>
  void Fields(V& v) {
    v("grade", grade);
    v("lv", lv);
    v("need_card", need_card);
    v("need_coin", need_coin);
    v("exp", exp);
  }
};

struct CardSpecialMetaData : LocalizedMetaData {
  int card_id = 0;
  ValueType value_type = ValueType::NUMBER;
  float value = 0, lv_inc_value = 0, pow_inc_value = 0;
  template <class V>
  void Fields(V& v) {
    LocalizedMetaData::Fields(v);
    v("card_id", card_id);
    v("value_type", value_type);
    v("value", value);
    v("lv_inc_value", lv_inc_value);
    v("pow_inc_value", pow_inc_value);
  }
};

// RewardManager::GetDistribution does not consult such rows; it answers 1 for any grade and count.
struct CardDistributionData : GameMetaData {
  int grade = 0, count_min = 0, count_max = 0, distribution = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("grade", grade);
    v("count_min", count_min);
    v("count_max", count_max);
    v("distribution", distribution);
  }
};

// The bounds are worked out from coin and jewel on each call and not stored, so they follow a
// change of the amount. An amount of 7 gives 5 (from 5.6) and 9 (from 8.4); 0 gives 0 for both.
struct ChestMetaData : LocalizedMetaData {
  float value = 0;
  int card_count = 0, coin = 0, jewel = 0, card_2 = 0, card_3 = 0, card_4 = 0;
  // 0.8 and 1.2 times the amount, rounded down and up. Worked out in whole numbers (x × 4 / 5,
  // x × 6 / 5): 1.2 in floating point is not exactly 1.2, and 25 × 1.2 must give 30, not 31.
  int MinCoin() const { return RatioFloor(coin, 4, 5); }
  int MaxCoin() const { return RatioCeil(coin, 6, 5); }
  int MinJewel() const { return RatioFloor(jewel, 4, 5); }
  int MaxJewel() const { return RatioCeil(jewel, 6, 5); }
  template <class V>
  void Fields(V& v) {
    LocalizedMetaData::Fields(v);
    v("value", value);
    v("card_count", card_count);
    v("coin", coin);
    v("jewel", jewel);
    v("card_2", card_2);
    v("card_3", card_3);
    v("card_4", card_4);
  }

 private:
  // x × num / den rounded down or up, held to the range of int.
  static int RatioFloor(int x, int num, int den) {
    // Widened before multiplying, since 1,000,000,000 × 4 does not fit in an int.
    const int64_t p = static_cast<int64_t>(x) * num;
    // Division cuts toward zero, which is already the floor for a positive product. A negative one
    // with a remainder needs one less: -7 × 4 is -28, -28 / 5 gives -5, and the floor is -6.
    return ToInt(p / den - (p % den != 0 && p < 0 ? 1 : 0));
  }
  static int RatioCeil(int x, int num, int den) {
    const int64_t p = static_cast<int64_t>(x) * num;
    // The mirror case: a positive product with a remainder goes up by one. 7 × 6 is 42, 42 / 5
    // gives 8 with 2 left over, so 9; 25 × 6 is 150, which divides evenly and stays 30.
    return ToInt(p / den + (p % den != 0 && p > 0 ? 1 : 0));
  }
  // Six fifths of 2,000,000,000 is 2,400,000,000, too large for an int; it is held at
  // 2,147,483,647 instead of wrapping to a negative amount.
  static int ToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
  }
};

// Declares its own id instead of inheriting one, so it does not convert to GameMetaData.
struct ChestRewardMetaData {
  int id = 0, chest_id = 0;
  RewardType reward_type = RewardType::NONE;
  int weight = 0;
  float rate = 0;
  int confirm = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("chest_id", chest_id);
    v("reward_type", reward_type);
    v("weight", weight);
    v("rate", rate);
    v("confirm", confirm);
  }
};

// GetPackageReward reads jewel, coin, card_4_key and card_4 from this row; the other fields add
// nothing to its list.
struct PackageMetaData : LocalizedMetaData {
  int pid = 0;
  float multiple_value = 0, discount = 0;
  int card = 0, card_3 = 0, card_4 = 0, skin = 0, coin = 0, jewel = 0, limt_time = 0,
      event_item = 0, card_4_key = 0;
  // Held as given, with no parsing or check of the format here.
  engine::NullableString sale_s_d, sale_e_d;  // date-times as text
  int set_id = 0;
  template <class V>
  void Fields(V& v) {
    LocalizedMetaData::Fields(v);
    v("pid", pid);
    v("multiple_value", multiple_value);
    v("discount", discount);
    v("card", card);
    v("card_3", card_3);
    v("card_4", card_4);
    v("skin", skin);
    v("coin", coin);
    v("jewel", jewel);
    // Reading matches on this text, so respelling it would leave the field at 0 for documents that
    // use this key.
    v("limt_time", limt_time);
    v("event_item", event_item);
    v("card_4_key", card_4_key);
    v("sale_s_d", sale_s_d);
    v("sale_e_d", sale_e_d);
    v("set_id", set_id);
  }
};

struct ExpMetaData : GameMetaData {
  int lv = 0, exp = 0, exp_last = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("lv", lv);
    v("exp", exp);
    v("exp_last", exp_last);
  }
};

struct LeagueMetaData : LocalizedMetaData {
  int tier = 0, rank = 0, trophy_last = 0, trophy = 0;
  template <class V>
  void Fields(V& v) {
    LocalizedMetaData::Fields(v);
    v("tier", tier);
    v("rank", rank);
    v("trophy_last", trophy_last);
    v("trophy", trophy);
  }
};

// LocalizedMetaData::GetName does not look into these rows; it returns an empty string whatever
// name_key holds.
struct LanguageMetaData {
  int id = 0;
  engine::NullableString en, kr, jp, tc, sc;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("en", en);
    v("kr", kr);
    v("jp", jp);
    v("tc", tc);
    v("sc", sc);
  }
};

struct QuestMetaData : LocalizedMetaData {
  int set_id = 0;
  // term, type and qid start at real quest values, so a row without those keys looks like a daily
  // login quest. reward_type starts at NONE, which SaveRewards skips.
  QuestTerm term = QuestTerm::DAILY;
  QuestType type = QuestType::QUEST;
  QuestID qid = QuestID::DAILY_LOGIN;
  int value = 0, target_key = 0;
  // Together with reward_key and reward_count this describes one reward: its type, its key and how
  // many.
  RewardType reward_type = RewardType::NONE;
  int reward_key = 0, reward_count = 0;
  template <class V>
  void Fields(V& v) {
    LocalizedMetaData::Fields(v);
    v("set_id", set_id);
    v("term", term);
    v("type", type);
    v("qid", qid);
    v("value", value);
    v("target_key", target_key);
    v("reward_type", reward_type);
    v("reward_key", reward_key);
    v("reward_count", reward_count);
  }
};

struct UpgradeMetaData : LocalizedMetaData {
  int limit = 0;
  ValueType value_type = ValueType::NUMBER;
  float value = 0, inc_value = 0;
  int max_lv = 0;
  template <class V>
  void Fields(V& v) {
    LocalizedMetaData::Fields(v);
    v("limit", limit);
    v("value_type", value_type);
    v("value", value);
    v("inc_value", inc_value);
    v("max_lv", max_lv);
  }
};

// The amount is keyed reward_amount here, where QuestMetaData uses reward_count, so the two rows
// cannot share one listing of the reward fields.
struct AttendanceData : GameMetaData {
  int set_id = 0, day = 0;
  RewardType reward_type = RewardType::NONE;
  int reward_key = 0, reward_amount = 0;
  template <class V>
  void Fields(V& v) {
    GameMetaData::Fields(v);
    v("set_id", set_id);
    v("day", day);
    v("reward_type", reward_type);
    v("reward_key", reward_key);
    v("reward_amount", reward_amount);
  }
};

struct UnitMetaDataTest {
  // Starts at 0, which is no unit type, as those begin at 20001.
  eUnitType type{};
  // Several fields here start above zero, so a key left out keeps 20 for hp or 2 for atkSpd, not 0
  // as in the balance rows.
  int hp = 20, str = 1, def = 0;
  float atkSpd = 2, moveSpd = 2;
  int count = 0, aa = 0;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("hp", hp);
    v("str", str);
    v("def", def);
    v("atkSpd", atkSpd);
    v("moveSpd", moveSpd);
    v("count", count);
    v("aa", aa);
  }
};
