/*
 * Ties each code to an explicit number, so reordering lines is harmless, while changing a value
 * alters how data already stored reads back. Several enums cover similar ground with different
 * numbers, so a stored value has to be cast to the enum its field was written with: coins are 1000
 * as RewardType, 4 as PriceType, 0 as CurrencyType and 2 as eCurrencyType. The unit type functions
 * declared here take plain values and keep no state.
 */
#pragma once

// Enumerations carried by the balance rows and the player's records; stored as numbers.

enum class eCurrencyType : int { Jewel = 1, Coin = 2, Chest = 3, Unit = 4 };

enum class RewardType : int {
  NONE = 0,
  COIN = 1000,
  JEWEL = 1001,
  CROWN = 1002,
  TROPHY = 1003,
  CHEST = 1101,
  PACKAGE = 1102,
  CARD = 2001,
  CARD_1 = 2002,
  CARD_2 = 2003,
  CARD_3 = 2004,
  CARD_4 = 2005,
};

enum class ChestID : int {
  FREE = 80001,
  CROWN_1 = 81001,
  CROWN_2 = 81002,
  CROWN_3 = 81003,
  CROWN_4 = 81004,
  CROWN_5 = 81005,
  RARE = 82001,
  UNIQUE = 82002,
  LEGEND = 82003,
};

enum class ChestType : int { LOBBY = 0, INGAME = 1, SHOP = 2 };
// 3 is not assigned, so a loop from 0 to 5 would meet a number without an enumerator.
enum class PriceType : int { TIME = 0, CROWN = 1, JEWEL = 2, COIN = 4, FREE = 5 };
enum class CurrencyType : int { COIN = 0, JEWEL = 1 };
enum class ValueType : int { NUMBER = 0, TIME = 1, PERCENT = 2, SQUARED = 3 };
enum class TargetType : int { NONE = 0, NEAR = 1, RANDOM = 2, STRONGEST = 3, OLDEST = 4, All = 5 };
enum class CardType : int {
  PHYSICAL = 0,
  DEBUFF = 1,
  BUFF = 2,
  INSTALL = 3,
  MERGE = 4,
  SUB = 5,
  SPECIAL = 6,
};
enum class QuestType : int { QUEST = 0, REWARD = 1 };
enum class QuestTerm : int {
  DAILY = 0,
  WEEKLY = 1,
  EVENT = 2,
  EVENT_ALL = 3,
  WEEKLY_EV = 4,
  CHALLENGE = 5,
};
enum class UpgradeID : int {
  QUEST_REWARD = 10001,
  EARNING_CROWN = 10002,
  EARNING_TROPHY = 10003,
  FREE_CHEST_WAITING = 10004,
  CARD_UPGRADE_COST = 10005,
  POWER = 10006,
  CRITICAL_DAMAGE = 10007,
  SPECIAL_OFFER_PRICE = 10008,
  STARTING_STAR = 10009,
  WEEKLY_RANKING = 10010,
  CROWN_CARD = 10011,
  MISSION_EFFECT = 10012,
};

// The ten unit types; Count ends the range.
enum class eUnitType : int {
  Guard = 20001,
  Archor = 20002,
  Knight = 20003,
  Spear = 20004,
  DarkHunter = 20005,
  OrcWarrior = 20006,
  OrcChampion = 20007,
  SkeletonWarrior = 20008,
  Assassin = 20009,
  WolfRider = 20010,
  // One past WolfRider, so Count − Guard is 20011 − 20001 = 10 types, and type − Guard is an index
  // from 0 to 9. A type added at the end takes 20011 and pushes Count to 20012.
  Count = 20011,
};

const char* UnitTypeName(eUnitType t);  // "Guard", "Archor", ...; "Count" for others

// Enemy groups of the late types (Knight, OrcWarrior, OrcChampion, WolfRider) appear only from
// this wave on.
inline constexpr int LATE_ENEMY_WAVE = 50;
// Looks at the type alone; the caller has to compare the wave with LATE_ENEMY_WAVE itself.
bool IsLateEnemyType(eUnitType t);

// The kinds of progress a quest counts.
enum class QuestID : int {
  DAILY_LOGIN = 0,
  BATTLE_PLAY = 1,
  BATTLE_WIN = 2,
  PVP_TROPHY = 3,
  PARTY_CROWN = 4,
  PARTY_PLAY = 5,
  CROWN_CHEST_OPEN = 6,
  FREE_CHEST_OPEN = 7,
  PLAY_WITH_FRIEND = 8,
  BUY_SPECIAL_SHOP = 9,
  DRAW_CARD_ALL = 10,
  QUEST_DONE_2 = 11,
  QUEST_DONE_5 = 12,
  QUEST_DONE_8 = 13,
  DAILY_QUEST_DONE = 14,
  WEEKLY_QUEST_DONE_5 = 15,
  WEEKLY_QUEST_DONE_10 = 16,
  WEEKLY_QUEST_DONE_15 = 17,
  SPIN_COIN_GET = 18,
  SPIN_JEWEL_GET = 19,
  SPIN_COUNT = 20,
  EVENT_QUEST_DONE_3 = 21,
  EVENT_QUEST_DONE_7 = 22,
  EVENT_QUEST_DONE_11 = 23,
  ALPHABET_COMPLETE_1 = 24,
  ALPHABET_COMPLETE_2 = 25,
  ALPHABET_COMPLETE_3 = 26,
  BUY_SKIN_PACKAGE = 27,
  COMPETITION_SCORE = 28,
  ACC_CROWN_SCORE = 29,
  CHALLENGE_TIME_RECORD = 30,
  CHALLENGE_DRAW_CARD = 31,
  CHALLENGE_PLAY = 32,
};

// The two sides of a battle.
enum class eUnitTeamType : int { Ally = 0, Enemy = 1 };
