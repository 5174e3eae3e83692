#pragma once

#include "game/data/records/time_data.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/records/user_data.h"

namespace velmora::test {

// The records the game program writes with --export.
struct ExportedRecords {
  UserData user;
  UnitCardData unit_card;
  TimeData time;
  template <class V>
  void Fields(V& v) {
    v("user", user);
    v("unit_card", unit_card);
    v("time", time);
  }
};

}  // namespace velmora::test
