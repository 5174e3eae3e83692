/*
 * Answers each save at once and keeps one JSON text per category, so a later save of the same
 * category replaces the earlier one.
 */
#include "tools/sim/sim_saves.h"

#include "engine/json/json.h"

void SimSaves::SaveDataAll(std::vector<SaveEntry> dataList,
                           std::function<void(NetworkState, int)> onResult) {
  ++count_;
  for (const SaveEntry& e : dataList) last_[e.category.str()] = engine::json::Write(e.data);
  if (onResult) onResult(NetworkState::NORMAL, 0);
}

std::string SimSaves::Last(const std::string& category) const {
  auto it = last_.find(category);
  return it == last_.end() ? std::string() : it->second;
}
