/*
 * Parses balance text into a scratch object that replaces the caller's only when the whole read
 * succeeds, and finds unit rows by linear scan, null meaning that no row matched.
 */
#include "game/data/spec/server_spec_data.h"

#include "engine/json/json.h"

engine::json::Status ServerSpecData::Parse(std::string_view text, ServerSpecData& out) {
  ServerSpecData fresh;
  engine::json::Status s = engine::json::FromJson(text, fresh);
  if (s.ok()) out = std::move(fresh);
  return s;
}

const UnitMetaData* ServerSpecData::FindUnit(int type) const {
  for (const auto& r : Unit)
    if (r.id == type) return &r;
  return nullptr;
}

const UnitStatMetaData* ServerSpecData::FindUnitStat(int type, int star) const {
  for (const auto& r : UnitStat)
    if (r.id == type && r.star == star) return &r;
  return nullptr;
}
