#include "game/battle/game_data.h"

#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"

namespace {

struct SlotPos {
  float x;
  float y;
};
// Front column first; within a column the middle, upper and lower rows.
constexpr SlotPos kSlots[9] = {
    {-2.0f, -0.9f}, {-2.0f, 0.5f}, {-2.0f, -2.3f},  //
    {-3.5f, -0.9f}, {-3.5f, 0.5f}, {-3.5f, -2.3f},  //
    {-5.0f, -0.9f}, {-5.0f, 0.5f}, {-5.0f, -2.3f},
};

// An integer from lo to hi, both included.
int DrawInclusive(int lo, int hi) { return engine::Random::Range(lo, hi + 1); }

// The first row covering the wave draws a number in its range; no row answers 1.
template <class Row, class Min, class Max>
int DrawFromWaveTable(const std::vector<Row>& rows, int wave, Min min, Max max) {
  for (const Row& r : rows)
    if (r.Covers(wave)) return DrawInclusive(r.*min, r.*max);
  return 1;
}

const CommonMetaData* Common() {
  SpecDataManager* spec = SpecDataManager::Instance();
  return spec ? spec->GetCommonData() : nullptr;
}

}  // namespace

void GameData::Init() { userData = std::make_unique<User_Data>(); }

int GameData::Wave() {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->Wave() : 1;
}

int GameData::GetDamage(const UnitData& attacker, const UnitData& defender) const {
  const CommonMetaData* common = Common();
  int damageValue = common ? static_cast<int>(common->damage_value) : 0;
  // Worked in 64 bits so extreme statistics clamp instead of overflowing.
  int64_t divisor = static_cast<int64_t>(defender.Def()) + damageValue;
  if (divisor == 0) return 0;
  int64_t damage = static_cast<int64_t>(attacker.Str()) * 100 / divisor;
  if (damage > INT_MAX) return INT_MAX;
  if (damage < INT_MIN) return INT_MIN;
  return static_cast<int>(damage);
}

std::shared_ptr<UnitData> GameData::GetUnitData(eUnitType type, int star, int level) const {
  auto data = std::make_shared<UnitData>();
  data->type = type;
  data->level = level;
  data->star = star;
  SpecDataManager* spec = SpecDataManager::Instance();
  const UnitMetaData* unit = spec ? spec->GetUnitMetaData(static_cast<int>(type)) : nullptr;
  const UnitStatMetaData* stat =
      spec ? spec->GetUnitStatMetaData(static_cast<int>(type), star) : nullptr;
  // A missing row is a fault of the balance data; the unit keeps its default statistics so the
  // wave still runs, and the log says what to fix.
  if (!unit) engine::Log::Error("GameData.GetUnitData: no Unit row for unit type {}", static_cast<int>(type));
  if (!stat)
    engine::Log::Error("GameData.GetUnitData: no UnitStat row for unit type {} star {}",
                       static_cast<int>(type), star);
  if (stat) {
    data->maxHp = static_cast<float>(stat->hp);
    data->str = stat->atk;
    data->def = stat->def;
    data->count = stat->unit_count;
  }
  if (unit) {
    data->atkSpd = unit->atk_spd;
    data->moveSpd = unit->move_spd;
  }
  return data;
}

std::vector<UnitGroupData> GameData::GetUserUnitGroupData() const {
  std::vector<UnitGroupData> out;
  DataManager* dm = DataManager::Instance();
  UnitCardData* legion = dm ? dm->UnitCard() : nullptr;
  if (!legion) return out;
  for (const UnitCardStatData* group : legion->GetUseUnit()) {
    UnitGroupData g;
    g.data = GetUnitData(static_cast<eUnitType>(group->type), group->star, group->level);
    g.count = g.data->count;
    g.position = GetUnitGroupPos(group->posIdx, eUnitTeamType::Ally);
    g.star = group->star;
    g.index = group->index;
    out.push_back(std::move(g));
  }
  return out;
}

std::vector<UnitGroupData> GameData::GetEnemyGroupData() const {
  std::vector<UnitGroupData> out;
  SpecDataManager* spec = SpecDataManager::Instance();
  // The group count is drawn anew before every group: the loop ends at the first group
  // number that reaches a fresh draw.
  for (int i = 1; i - 1 < GetUnitEnemyGroupCount(); ++i) {
    eUnitType type = GetEnemyType();
    const UnitStatMetaData* starOne = spec ? spec->GetUnitStatMetaData(static_cast<int>(type), 1) : nullptr;
    int count = starOne ? starOne->unit_count : 0;
    int star = GetEnemyStar();
    int level = GetEnemyLevel();
    UnitGroupData g;
    g.data = GetUnitData(type, star, level);
    g.count = count;
    g.position = GetUnitGroupPos(i, eUnitTeamType::Enemy);
    g.index = i;
    g.star = star;
    g.posIdx = i;
    out.push_back(std::move(g));
  }
  return out;
}

engine::Vector2 GameData::GetUnitGroupPos(int slot, eUnitTeamType team) {
  int i = slot - 1;
  if (i < 0 || i > 8) return {0.0f, 0.0f};
  float sign = team == eUnitTeamType::Enemy ? -1.0f : 1.0f;
  return {kSlots[i].x * sign, kSlots[i].y};
}

int GameData::GetUnitEnemyGroupCount() const {
  SpecDataManager* spec = SpecDataManager::Instance();
  if (!spec) return 1;
  return DrawFromWaveTable(spec->EnemyCount(), Wave(), &EnemyCountMetaData::count_min,
                           &EnemyCountMetaData::count_max);
}

int GameData::GetEnemyStar() const {
  SpecDataManager* spec = SpecDataManager::Instance();
  if (!spec) return 1;
  return DrawFromWaveTable(spec->EnemyStar(), Wave(), &EnemyStarMetaData::star_min,
                           &EnemyStarMetaData::star_max);
}

int GameData::GetEnemyLevel() const {
  const CommonMetaData* common = Common();
  float perWave = common ? common->enemy_level_wave : 0.0f;
  float divisor = common ? common->enemy_level_value : 0.0f;
  // Without a positive step the formula has no value; every enemy stays at level 1.
  if (!(perWave > 0.0f) || !(divisor > 0.0f)) return 1;
  float steps = std::floor(static_cast<float>(Wave()) / perWave);
  float level = perWave * steps / divisor;
  return static_cast<int>(level) + 1;
}

eUnitType GameData::GetEnemyType() const {
  bool early = Wave() < LATE_ENEMY_WAVE;
  for (;;) {
    auto t = static_cast<eUnitType>(DrawInclusive(static_cast<int>(eUnitType::Guard),
                                                  static_cast<int>(eUnitType::WolfRider)));
    if (!early || !IsLateEnemyType(t)) return t;
  }
}
