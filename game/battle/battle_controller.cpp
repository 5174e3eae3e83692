/*
 * Runs the repeating cycle of waves. ReadyGame starts ProcessReadyGame, which fills both teams
 * from the pools, marches them in and calls StartGame. Each death then travels from the group's
 * UnitDeadEvent through OnUnitDead to CheckUnitDie, which ends the wave once a side is empty;
 * after the result, OnResultShown clears the field and readies the next wave. listAlly and
 * listEnemy lose a unit when its death is reported and decide targeting and the outcome, while
 * listUnitGroup keeps the groups for state changes, gauges and the return to the pools.
 */
#include "game/battle/battle_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tweening/tweens.h"
#include "game/app/run.h"
#include "game/battle/battle_screen.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_body_base.h"
#include "game/battle/unit_group.h"
#include "game/data/data_manager.h"
#include "game/data/records/unit_card_data.h"

namespace {
void PlaySound(SoundFX sfx) {
  if (BattleScreen* s = BattleScreen::Current()) s->PlayBattleSound(sfx);
}

void ShowCardRow(bool isShow) {
  if (BattleScreen* s = BattleScreen::Current()) s->ShowCardRow(isShow);
}

// The result banner, or without a screen the same pause, then the call-back.
void ShowResult(bool isVictory, std::function<void()> callBack) {
  if (BattleScreen* s = BattleScreen::Current())
    s->ShowWaveResult(isVictory, std::move(callBack));
  else
    Run::After(BattleController::RESULT_TIME, std::move(callBack));
}
}  // namespace

void BattleController::Awake() {
  // Every unit runs two range queries a frame. The colliders are brought to their transforms
  // once, at the start of each frame, instead of before every query: the physics queries see
  // the field as the frame began. The single-target range check (Detector::GetAttackTarget)
  // is not such a query: it reads the target's colliders as they stand when it runs.
  engine::Physics2D::SetAutoSyncTransforms(false);
  engine::Physics2D::SetSyncTransformsAtFrameStart(true);
}

// These physics settings are global and not the controller's own, so they are switched back for
// whatever runs after the battle.
void BattleController::OnDestroy() {
  engine::Physics2D::SetSyncTransformsAtFrameStart(false);
  engine::Physics2D::SetAutoSyncTransforms(true);
}

void BattleController::ReadyGame() {
  battleState = eBattleState::Ready;
  isVictory_ = false;
  // A sequence still under way is stopped first, or two of them would each fill the teams.
  if (readying_.IsRunning()) StopCoroutine(readying_);
  readying_ = StartCoroutine(ProcessReadyGame());
  if (DataManager* dm = DataManager::Instance()) {
    // Stamped before SaveData, so that this save already carries the new time.
    if (TimeData* t = dm->UserTimeData()) t->timeRewardT = DataManager::NowSeconds();
    dm->SaveData(DataType::All);
  }
}

engine::Coroutine BattleController::ProcessReadyGame() {
  if (BattleScreen* screen = BattleScreen::Current()) screen->ShowDayBanner();
  GameData* gameData = GameData::Instance();
  SetAllyTeam(gameData ? gameData->GetUserUnitGroupData() : std::vector<UnitGroupData>{});
  SetEnemyTeam(gameData ? gameData->GetEnemyGroupData() : std::vector<UnitGroupData>{});
  SumMaxHp();
  for (UnitGroup* g : listUnitGroup) g->ChageStateUnit(eUnitState::Move);

  // Cleared before the tween starts, since the tween's completion is what ends the loop below.
  marchInComplete_ = false;
  if (trEnemySpawn) {
    engine::Vector3 p = trEnemySpawn->localPosition();
    trEnemySpawn->SetLocalPosition({ENEMY_SPAWN_START_X, p.y, p.z});
    engine::Tweens::LocalMoveXTo(trEnemySpawn, 0.0f, MARCH_IN_TIME)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<BattleController>(this)] {
          // The tween may finish after the controller is destroyed, hence the Ref and its test.
          if (self) self->marchInComplete_ = true;
        });
  } else {
    // With no spawn transform there is no tween to set the flag, and the loop below would never
    // end.
    marchInComplete_ = true;
  }
  PlaySound(SoundFX::sfx_wave_start);
  while (!marchInComplete_) {
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Transform* t = cam->transform();
      // Speed times frame time, so the distance the camera covers does not depend on the frame
      // rate.
      t->SetPosition(t->position() + engine::Vector3(CAMERA_SPEED * engine::Time::deltaTime(), 0, 0));
    }
    co_await engine::WaitForEndOfFrame{};
  }
  for (UnitGroup* g : listUnitGroup) g->ChageStateUnit(eUnitState::Idle);
  co_await engine::WaitUntil{[] {
    BattleScreen* screen = BattleScreen::Current();
    // A missing screen counts as shown, otherwise the sequence would wait for a banner that nobody
    // displays.
    return !screen || screen->DayShown();
  }};
  engine::Camera* cam = engine::Camera::main();
  if (cam) engine::Tweens::OrthographicSizeTo(cam, ZOOM_IN_SIZE, ZOOM_TIME).SetEase(engine::Ease::InCubic);
  co_await engine::WaitForSeconds{ZOOM_TIME};
  co_await engine::WaitForSeconds{ZOOM_HOLD};
  // Looked up again because the main camera may have changed or gone during the two waits.
  cam = engine::Camera::main();
  if (cam) engine::Tweens::OrthographicSizeTo(cam, ZOOM_OUT_SIZE, ZOOM_TIME).SetEase(engine::Ease::Linear);
  StartGame();
}

void BattleController::SetAllyTeam(std::vector<UnitGroupData> list) {
  SetTeam(std::move(list), eUnitTeamType::Ally);
  ShowCardRow(true);
}

void BattleController::SetEnemyTeam(std::vector<UnitGroupData> list) {
  SetTeam(std::move(list), eUnitTeamType::Enemy);
}

void BattleController::SetTeam(std::vector<UnitGroupData> list, eUnitTeamType team) {
  bool ally = team == eUnitTeamType::Ally;
  (ally ? listUnitAllyData : listUnitEnemyData) = std::move(list);
  // Read back from the member, because the parameter has been moved from by now.
  const std::vector<UnitGroupData>& descriptions = ally ? listUnitAllyData : listUnitEnemyData;
  std::vector<UnitBase*>& living = ally ? listAlly : listEnemy;
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  if (!pools) return;
  for (const UnitGroupData& d : descriptions) {
    engine::GameObject* go =
        pools->GetObjectFromPool(PoolObjectType::UNIT_GROUP, ally ? trAllySpawn : trEnemySpawn, -1.0f);
    UnitGroup* group = go ? go->GetComponent<UnitGroup>() : nullptr;
    // A group that cannot be had is left out and the rest of the team still takes the field.
    if (!group) continue;
    group->SetUnit(d.data, team, d.count, d.index);
    // The team is bound into the callback, so OnUnitDead knows which list to search without asking
    // the unit.
    group->UnitDeadEvent = [this, team](UnitBase* u) { OnUnitDead(u, team); };
    go->transform()->SetLocalPosition(d.position);
    // Appended, not replaced: the next wave relies on Clear having emptied these lists first.
    living.insert(living.end(), group->ListUnit().begin(), group->ListUnit().end());
    listUnitGroup.push_back(group);
  }
}

void BattleController::OnUnitDead(UnitBase* unit, eUnitTeamType team) {
  std::vector<UnitBase*>& living = team == eUnitTeamType::Ally ? listAlly : listEnemy;
  auto it = std::find(living.begin(), living.end(), unit);
  // A unit reported a second time is no longer found, and the list stays as it is.
  if (it != living.end()) living.erase(it);
  CheckUnitDie();
}

void BattleController::CheckUnitDie() {
  // Units can still die after the wave is decided; without this test each such death would bring
  // up another result and, on a victory, another AddWave.
  if (battleState == eBattleState::End) return;
  // The allies are tested first, so a wave that leaves both sides empty counts as a defeat.
  if (listAlly.empty()) {
    battleState = eBattleState::End;
    isVictory_ = false;
    ShowResult(false, [self = engine::Ref<BattleController>(this)] {
      if (self) self->OnResultShown();
    });
  } else if (listEnemy.empty()) {
    battleState = eBattleState::End;
    isVictory_ = true;
    if (DataManager* dm = DataManager::Instance()) dm->AddWave();
    PlaySound(SoundFX::sfx_wave_clear);
    ShowResult(true, [self = engine::Ref<BattleController>(this)] {
      if (self) self->OnResultShown();
    });
  }
}

void BattleController::OnResultShown() {
  Clear();
  ReadyGame();
}

void BattleController::RefreshAllyTeam() {
  // Switches the global time scale and touches no team: 1.0 becomes 1.5, and any other value goes
  // back to 1.0.
  engine::Time::SetTimeScale(engine::Time::timeScale() == 1.0f ? 1.5f : 1.0f);
}

// Has to run after both teams are placed. Update shows the current hit points against these sums,
// which do not shrink when units die.
void BattleController::SumMaxHp() {
  allyMaxHp = 0.0f;
  enemyMaxHp = 0.0f;
  for (UnitBase* u : listAlly) allyMaxHp += u->Data()->maxHp;
  for (UnitBase* u : listEnemy) enemyMaxHp += u->Data()->maxHp;
}

void BattleController::Clear() {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  for (UnitGroup* g : listUnitGroup) {
    g->Clear();
    // The callback holds a plain this, so it is dropped before the group goes back to the pool,
    // where it may outlast this controller.
    g->UnitDeadEvent = nullptr;
    if (pools) pools->ReturnObjectToPool(g->gameObject());
  }
  listAlly.clear();
  listEnemy.clear();
  listUnitGroup.clear();
  ShowCardRow(false);
}

UnitBase* BattleController::FindUnit(eUnitTeamType team, float x, float y) const {
  // Outside Play no target is given out, so nobody finds an opponent during the march-in or the
  // result pause.
  if (battleState != eBattleState::Play) return nullptr;
  const std::vector<UnitBase*>& list = team == eUnitTeamType::Enemy ? listEnemy : listAlly;
  auto candidate = [](const UnitBase* u) {
    // A unit in the middle of a jump cannot be chosen; one without a body counts as not jumping.
    return !u->Dead() && !(u->Body() && u->Body()->JumpState() != eJumpState::None);
  };
  // Squared distances order the same way.
  auto distance = [x, y](const UnitBase* u) {
    engine::Vector3 p = u->TrUnit()->position();
    float dx = p.x - x;
    float dy = p.y - y;
    return dx * dx + dy * dy;
  };
  // The first candidate is the best so far, whatever its distance; after it only a strictly
  // nearer one replaces the best (two loops, so that the scan has no first-time test).
  auto it = list.begin();
  while (it != list.end() && !candidate(*it)) ++it;
  if (it == list.end()) return nullptr;
  UnitBase* best = *it;
  float bestDistance = distance(best);
  for (++it; it != list.end(); ++it) {
    UnitBase* u = *it;
    if (!candidate(u)) continue;
    float d = distance(u);
    // With squared distances 9, 4 and 4 the second unit is returned, as the third is not strictly
    // nearer.
    if (d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  }
  return best;
}

void BattleController::UnitLevelUp(const UnitCardStatData& card) {
  for (UnitBase* u : listAlly) {
    UnitData* d = u->Data();
    // Type and index together identify the card, so every listed ally made from it takes the new
    // level during the battle.
    if (static_cast<int>(d->type) == card.type && d->index == card.index) d->level = card.level;
  }
}

void BattleController::Update() {
  engine::Camera* cam = engine::Camera::main();
  if (trStadium && cam) {
    // Only x follows the camera; height and depth stay as the scene set them.
    engine::Vector3 p = trStadium->position();
    trStadium->SetPosition({cam->transform()->position().x, p.y, p.z});
  }
  // Added up afresh from the units each frame, so no running total has to be kept in step with
  // single hits.
  float ally = 0.0f;
  float enemy = 0.0f;
  for (UnitGroup* g : listUnitGroup) {
    float sum = 0.0f;
    for (UnitBase* u : g->ListUnit()) sum += u->Data()->hp;
    (g->Team() == eUnitTeamType::Ally ? ally : enemy) += sum;
  }
  if (BattleScreen* screen = BattleScreen::Current())
    screen->ShowGauges(ally, allyMaxHp, enemy, enemyMaxHp);
}
