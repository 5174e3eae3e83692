#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/status.h"
#include "game/data/spec/meta_data.h"

// The balance document: eight tables, each a list of rows in document order. A table whose key
// is absent is empty.
struct ServerSpecData {
  std::vector<UnitMetaData> Unit;
  std::vector<UnitStatMetaData> UnitStat;
  std::vector<InitUnitMetaData> InitUnit;
  std::vector<CommonMetaData> Common;
  std::vector<ShopMetaData> Shop;
  std::vector<CardChestMetaData> Chest;
  std::vector<EnemyStarMetaData> EnemyStar;
  std::vector<EnemyCountMetaData> EnemyCount;

  template <class V>
  void Fields(V& v) {
    v("Unit", Unit);
    v("UnitStat", UnitStat);
    v("InitUnit", InitUnit);
    v("Common", Common);
    v("Shop", Shop);
    v("Chest", Chest);
    v("EnemyStar", EnemyStar);
    v("EnemyCount", EnemyCount);
  }

  // Reads a document; on failure `out` is left as it was and the status says where.
  static engine::json::Status Parse(std::string_view text, ServerSpecData& out);

  // First-match lookups in document order (null when there is none).
  const UnitMetaData* FindUnit(int type) const;
  const UnitStatMetaData* FindUnitStat(int type, int star) const;
};
