/*
 * Holds the player's time record and fixes the keys it is stored under. Fields passes members to a
 * visitor by reference, so one list can serve both to fill a record and to write it out; the timed
 * packs are entries with a Fields of their own.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct TimePackage {
  int id = 0;
  int64_t endTime = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("endTime", endTime);
  }
  bool operator==(const TimePackage&) const = default;
};

// The time record (save category "time"). Fields without a use in the game are carried: they
// are saved back exactly as they came from the server.
struct TimeData {
  int64_t nFCT = 0;
  int64_t latLogin = 0;
  int latWeekIndex = 0;
  int dateNumber = 0;
  int lastRWeek = 0;
  int64_t accLogin = 0;
  int attDay = 0;
  bool bAttR = false;
  int64_t nReviewT = 0;
  int64_t p1DT = 0;
  int64_t p2DT = 0;
  int64_t p3DT = 0;
  int64_t adFreeT = 0;
  // Unlike the other flag, starts as true, so a record that a visitor leaves untouched has it on.
  bool partyBoostOn = true;
  int partyBuyC = 0;
  int partyAdC = 0;
  int winC = 0;
  int64_t fastPlayT = 0;
  int64_t adJewelT = 0;
  int64_t adChestT = 0;
  double timeRewardT = 0.0;
  std::vector<TimePackage> legendPacks;
  std::vector<TimePackage> legend2Packs;
  std::vector<int> vHistory;
  std::vector<int> nHistory;
  // Empty means there is no such pack, which differs from a pack whose id and endTime are 0.
  std::optional<TimePackage> revengePack;
  std::optional<TimePackage> d1Pack;

  // A new member must be added here too, or visitors pass it over. The strings are the stored
  // names, so changing one cuts the link to existing records.
  template <class V>
  void Fields(V& v) {
    v("nFCT", nFCT);
    v("latLogin", latLogin);
    v("latWeekIndex", latWeekIndex);
    v("dateNumber", dateNumber);
    v("lastRWeek", lastRWeek);
    v("accLogin", accLogin);
    v("attDay", attDay);
    v("bAttR", bAttR);
    v("nReviewT", nReviewT);
    v("p1DT", p1DT);
    v("p2DT", p2DT);
    v("p3DT", p3DT);
    v("adFreeT", adFreeT);
    v("partyBoostOn", partyBoostOn);
    v("partyBuyC", partyBuyC);
    v("partyAdC", partyAdC);
    v("winC", winC);
    v("fastPlayT", fastPlayT);
    v("adJewelT", adJewelT);
    v("adChestT", adChestT);
    v("timeRewardT", timeRewardT);
    v("legendPacks", legendPacks);
    v("legend2Packs", legend2Packs);
    v("vHistory", vHistory);
    v("nHistory", nHistory);
    v("revengePack", revengePack);
    v("d1Pack", d1Pack);
  }
  bool operator==(const TimeData&) const = default;
};
