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
};

// The legion record (save category "unit_card").
struct UnitCardData {
  std::vector<UnitCardTypeData> listOwnUnit;

  template <class V>
  void Fields(V& v) {
    v("listOwnUnit", listOwnUnit);
  }
};
