#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
#include "game/app/constants.h"
#include "game/app/run.h"
#include "game/data/spec/spec_enums.h"

// Scenes switched without a transition.
enum class eSceneType : int { GameScene = 0 };
const char* SceneTypeName(eSceneType s);

// The game's small shared helpers: teams, draw order, money texts, scene switch.
class GameUtil {
 public:
  static eUnitTeamType GetTargetTeam(eUnitTeamType team) {
    return team == eUnitTeamType::Ally ? eUnitTeamType::Enemy : eUnitTeamType::Ally;
  }
  static const char* GetTeamTag(eUnitTeamType team) {
    return team == eUnitTeamType::Ally ? CommonDefine::TAG.ALLY : CommonDefine::TAG.ENEMY;
  }
  // The same tag as a view that knows its length.
  static std::string_view TeamTag(eUnitTeamType team) {
    return team == eUnitTeamType::Ally ? std::string_view(CommonDefine::TAG.ALLY)
                                       : std::string_view(CommonDefine::TAG.ENEMY);
  }
  // Whether the component's object carries `tag`. Inline, so that against a constant tag the
  // comparison is a length test and a few compares instead of calls.
  static bool HasTag(const engine::Component& c, std::string_view tag) { return c.tag() == tag; }
  // Whether the component's object carries that side's tag (each side's tag a constant, so
  // either comparison is inlined).
  static bool HasTeamTag(const engine::Component& c, eUnitTeamType team) {
    return team == eUnitTeamType::Ally ? HasTag(c, CommonDefine::TAG.ALLY) : HasTag(c, CommonDefine::TAG.ENEMY);
  }
  // Aborts the run the reference holds, if any, and empties the reference.
  static void ClearRun(RunRef& run);
  // 2000 − (y × 100 truncated toward zero): lower objects draw in front.
  static int GetSortOrderByPosY(float y);
  // "0" for 0; otherwise the value with a separator every three digits ("1,234,567").
  static std::string GetThousandCommaText(int64_t value);
  // Below 1,000 the number; below 1,000,000 thousands with "K"; otherwise millions with "M"
  // (up to seven significant digits, no trailing zeros: 1500 → "1.5K", 2000000 → "2M").
  static std::string GetConvertUnit(int64_t amount);
  // Loads the scene at once (at the end of this frame); the operation tells when it is done.
  static engine::AsyncOperation MoveScene(eSceneType scene);
};
