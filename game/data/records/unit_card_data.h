#pragma once

#include <vector>

// One owned unit group.
struct UnitCardStatData {
  int index = 0;
  int level = 0;
  int star = 0;
  int posIdx = 0;
  bool isUse = false;
  int type = 0;            // not stored: filled from the enclosing type record when listed
  bool isRecruit = false;  // not stored: a recruitable slot on the legion screen

  template <class V>
  void Fields(V& v) {
    v("index", index);
    v("level", level);
    v("star", star);
    v("posIdx", posIdx);
    v("isUse", isUse);
  }
  bool operator==(const UnitCardStatData&) const = default;
};

// The groups and unspent cards of one unit type.
struct UnitCardTypeData {
  int type = 0;
  int cardCount = 0;
  std::vector<UnitCardStatData> list;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("cardCount", cardCount);
    v("list", list);
  }
  bool operator==(const UnitCardTypeData&) const = default;
};

// The legion record (save category "unit_card").
struct UnitCardData {
  std::vector<UnitCardTypeData> listOwnUnit;

  template <class V>
  void Fields(V& v) {
    v("listOwnUnit", listOwnUnit);
  }
  bool operator==(const UnitCardData&) const = default;

  // Every placed group, type by type and group by group in list order, each with its `type`
  // filled in first. The pointers lead into this record (the legion screen places and removes
  // groups through them) and stay valid until a group or type record is added.
  std::vector<UnitCardStatData*> GetUseUnit();

  // The record of that unit type, or null.
  UnitCardTypeData* GetUnitType(int unitType);
  const UnitCardTypeData* GetUnitType(int unitType) const;
  // The group with that index among the groups of that type, or null (also when the type has
  // no record).
  UnitCardStatData* GetUnitStatData(int unitType, int index);
  // Unspent cards of that type; 0 when the type has no record.
  int GetUnitCardCount(int unitType) const;
  // A new group that is not part of the legion yet: level 1, star 1, not placed.
  static UnitCardStatData NewUnitStatData(int index, int unitType);
  // Adds cards to the type's record, creating the record (no groups, no cards) first.
  void AddUnitCard(int unitType, int count);

  // Recruiting and star-up pay the `need_count` of the star being reached: star 1 for a
  // recruit, the group's star + 1 for a star-up. A price below 0 means the balance table has no
  // row for that star, and the legion refuses.
  //
  // Recruits the group when its type has a record and enough cards: spends them, appends a copy
  // of the group and answers true; otherwise changes nothing and answers false.
  bool AddUnitStatData(const UnitCardStatData& group, int needCount);
  // Raises the star of the owned group with the same type and index when its type has enough
  // cards, spending them; otherwise changes nothing. Answers whether the star went up.
  bool UpgradeUnitStatData(const UnitCardStatData& group, int needCount);

  // The same two operations priced from the balance tables held by SpecDataManager (defined
  // with the managers, in game_data): they refuse when no balance document is loaded.
  bool AddUnitStatData(const UnitCardStatData& group);
  bool UpgradeUnitStatData(const UnitCardStatData& group);
};
