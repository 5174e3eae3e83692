/*
 * Stages one fight of equal-sized teams on top of a BattleSim and moves it on frame by frame. The
 * constructor swaps the wave that was readied for its own two teams, starts the battle and runs it
 * for a while. After that, Step adds coins and advances the engine, and UnitStateHash condenses
 * the units into one number, so two runs can be compared frame by frame.
 */
#include "tools/sim/crowded_field.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "game/battle/battle_controller.h"
#include "game/battle/coin_effect.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_base.h"
#include "game/data/spec/balance_validator.h"

namespace {
constexpr int kSlots = 9;
// How far a second block of slots stands behind the first.
constexpr float kSecondBlockOffset = 4.5f;

ServerSpecData DefaultSpec() {
  return BalanceValidator::ValidateFile(engine::Resources::AssetsPath() + "/spec/balance.json").data;
}

// 64-bit FNV-1a over the raw bytes of each value. Order matters and floats must match bit for bit:
// 0.0 and -0.0 hash differently.
class Fnv {
 public:
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001b3ull;
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};
}  // namespace

CrowdedField::CrowdedField(Options options) {
  BattleSim::Options o;
  o.seed = options.seed;
  o.hud = options.hud;
  sim_ = std::make_unique<BattleSim>(DefaultSpec(), o);
  sim_->PlayUntil(0.05);  // pools made, the first wave readied
  BattleController* c = sim_->field().controller;
  // The readied wave has to go before the teams below take the field.
  c->Clear();
  GameData* g = GameData::Instance();
  const int groups = std::clamp(options.groupsPerSide, 1, 2 * kSlots);
  for (eUnitTeamType team : {eUnitTeamType::Ally, eUnitTeamType::Enemy}) {
    std::vector<UnitGroupData> list;
    for (int slot = 1; slot <= groups; ++slot) {
      UnitGroupData d;
      // The enemy side runs four types ahead: slot 1 is 20001 for allies and 20005 for enemies,
      // and enemy slot 7 wraps round to 20001. With nine groups each side lacks one of the ten
      // types; from ten groups on it has them all.
      auto type = static_cast<eUnitType>(20001 + (slot - 1 + (team == eUnitTeamType::Enemy ? 4 : 0)) % 10);
      d.data = g->GetUnitData(type, 5, 1);
      d.count = 5;
      d.index = slot;
      // Slot 10 maps back to position 1 and is then moved away from the first block, to lower x
      // for allies and higher x for enemies.
      engine::Vector2 p = GameData::GetUnitGroupPos((slot - 1) % kSlots + 1, team);
      if (slot > kSlots) p.x += team == eUnitTeamType::Ally ? -kSecondBlockOffset : kSecondBlockOffset;
      d.position = {p.x, p.y, 0.0f};
      list.push_back(d);
    }
    if (team == eUnitTeamType::Ally)
      c->SetAllyTeam(list);
    else
      c->SetEnemyTeam(list);
  }
  // Only possible after the teams are set, because the loops go through the controller's unit
  // lists.
  for (UnitBase* u : c->listAlly) u->Data()->hp = u->Data()->maxHp = 1e9f;
  for (UnitBase* u : c->listEnemy) u->Data()->hp = u->Data()->maxHp = 1e9f;
  c->trEnemySpawn->SetLocalPosition({0, 0, 0});
  c->StartGame();
  // Let the lines meet.
  for (int i = 0; i < 240; ++i) Step();
}

CrowdedField::~CrowdedField() = default;

void CrowdedField::Step() {
  // About twenty coins in the air: a new one every third frame, each living about 2 s.
  if (++frame_ % 3 == 0) {
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    // The random position is drawn only when the pool hands out an object.
    if (engine::GameObject* go = pools->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, nullptr, -1))
      go->GetComponent<CoinEffect>()->Show({engine::Random::Range(-4.0f, 4.0f), -1.0f, 0.0f});
  }
  engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
}

uint64_t CrowdedField::UnitStateHash() const {
  Fnv h;
  const BattleController* c = sim_->field().controller;
  for (const auto* side : {&c->listAlly, &c->listEnemy})
    for (const UnitBase* u : *side) {
      const engine::Vector3 p = u->transform()->position();
      h.Add(p.x);
      h.Add(p.y);
      h.Add(p.z);
      h.Add(static_cast<int>(u->State()));
      h.Add(u->Data()->hp);
    }
  return h.value();
}

int CrowdedField::unitCount() const {
  const BattleController* c = sim_->field().controller;
  return static_cast<int>(c->listAlly.size() + c->listEnemy.size());
}
