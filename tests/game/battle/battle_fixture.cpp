/*
 * Builds the small balance document and the data managers that battle tests run on. SetUp loads
 * the balance first, then empty player records, and initialises the battle calculator last. The
 * setters then replace whole records through the managers, so a test can change the balance, wave
 * or legion at any point.
 */
#include "tests/game/battle/battle_fixture.h"

#include "engine/core/game_object.h"
#include "game/battle/game_data.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"

namespace battle_test {

ServerSpecData SmallSpec() {
  ServerSpecData s;
  for (int t = 20001; t <= 20010; ++t) {
    UnitMetaData u;
    u.id = t;
    u.move_spd = 2.0f;
    u.atk_spd = 1.0f;
    s.Unit.push_back(u);
    for (int star = 1; star <= 3; ++star) {
      UnitStatMetaData st;
      st.id = t;
      st.star = star;
      st.hp = 100 * star;
      st.atk = 10 * star;
      st.def = 5 * star;
      st.unit_count = star == 1 ? 5 : 4;
      st.need_count = star;
      st.need_coin = 100 * star;
      s.UnitStat.push_back(st);
    }
  }
  CommonMetaData c;
  c.level_up_value = 0.15f;
  c.max_level = 20;
  c.enemy_level_wave = 10;
  c.enemy_level_value = 5;
  c.wave_per_coin = 5;
  c.add_wave_coin_rate = 20;
  c.fly_velocity = 0.05f;
  c.damage_value = 100;
  c.time_reward_get_time = 60;
  s.Common.push_back(c);
  // The range starts above wave 0, and -1 means it has no upper end; the last two numbers are the
  // lowest and highest value drawn, here always 1.
  s.EnemyStar.push_back({{1}, 0, -1, 1, 1});
  s.EnemyCount.push_back({{1}, 0, -1, 1, 1});
  return s;
}

void BattleDataTest::SetUp() {
  WorldTest::SetUp();
  engine::GameObject* root = engine::GameObject::Create("Managers");
  spec = root->AddComponent<SpecDataManager>();
  data = root->AddComponent<DataManager>();
  gameData = root->AddComponent<GameData>();
  SetSpec(SmallSpec());
  data->SetUserData(::UserData{});
  data->SetUnitCardData(UnitCardData{});
  data->SetUserTimeData(TimeData{});
  data->isDataLoaded = true;
  gameData->Init();
}

void BattleDataTest::SetSpec(ServerSpecData s) { spec->SetServerSpecData(std::move(s)); }

void BattleDataTest::SetWave(int wave) {
  ::UserData u = *data->UserData();
  u.wave = wave;
  data->SetUserData(u);
}

void BattleDataTest::SetLegion(const std::vector<Group>& groups) {
  UnitCardData legion;
  for (const Group& g : groups) {
    // Entries of one type share a single type record, so types keep the order of their first
    // appearance and groups their order within the type.
    UnitCardTypeData* typeRecord = legion.GetUnitType(g.type);
    if (!typeRecord) {
      legion.AddUnitCard(g.type, 0);
      typeRecord = legion.GetUnitType(g.type);
    }
    UnitCardStatData stat;
    stat.index = g.index;
    stat.star = g.star;
    stat.level = g.level;
    stat.posIdx = g.posIdx;
    // Groups without this flag are left out of the ally team.
    stat.isUse = true;
    typeRecord->list.push_back(stat);
  }
  data->SetUnitCardData(std::move(legion));
}

}  // namespace battle_test
