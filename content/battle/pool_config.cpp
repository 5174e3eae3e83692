/*
 * Describes to the pool manager what to make and how many of each, sorting the entries into its
 * lists for groups, units, projectiles, effects and interface parts. Nothing is built here; the
 * entries only carry templates and sizes.
 */
#include "content/battle/pool_config.h"

#include <algorithm>
#include <cmath>

#include "content/battle/battle_hud.h"
#include "content/battle/battle_templates.h"
#include "content/battle/unit_portrait.h"
#include "content/battle/unit_template.h"
#include "content/screens/legion_templates.h"
#include "content/screens/popup_layer.h"
#include "game/battle/object_pool_manager.h"

void ConfigureBattlePools(ObjectPoolManager& m, float sizeScale) {
  // Rounds up and never goes below 1, so a small scale still leaves one of each: 18 at 0.25 is 4.5
  // and gives 5, while 9 at 0.05 is 0.45 and gives 1.
  auto n = [sizeScale](int size) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(size) * sizeScale)));
  };
  m.poolInfo.push_back(
      {PoolObjectType::UNIT_GROUP, UnitGroupTemplate(), n(BattlePoolSizes::UNIT_GROUP), false});
  // The unit type's number is used directly as the pool type, so the two enums must keep equal
  // values from Guard to WolfRider. A type added outside this range gets no pool.
  for (int t = static_cast<int>(eUnitType::Guard); t <= static_cast<int>(eUnitType::WolfRider); ++t)
    m.unitPoolInfo.push_back(
        {{static_cast<PoolObjectType>(t), UnitTemplate(static_cast<eUnitType>(t)),
          n(BattlePoolSizes::UNITS_PER_TYPE), false}});
  m.projectilePoolInfo.push_back(
      {{PoolObjectType::PROJECTILE_ARROW, ArrowTemplate(), n(BattlePoolSizes::ARROWS), false}});
  m.projectilePoolInfo.push_back({{PoolObjectType::PROJECTILE_DARK_ARROW, DarkArrowTemplate(),
                                   n(BattlePoolSizes::DARK_ARROWS), false}});
  m.fxPoolInfo.push_back(
      {{PoolObjectType::FX_COIN_EFFECT, CoinTemplate(), n(BattlePoolSizes::COINS), false}});
  m.fxPoolInfo.push_back({{PoolObjectType::FX_DAMAGE_TEXT, DamageTextTemplate(),
                           n(BattlePoolSizes::DAMAGE_TEXTS), false}});
  m.uiPoolInfo.push_back({UIPoolObjectType::UI_IG_UNIT_CARD, IGUnitCardTemplate(),
                          n(BattlePoolSizes::CARD_SLOTS), false});
  m.uiPoolInfo.push_back({UIPoolObjectType::UI_UNIT_CARD, content::UIUnitCardTemplate(),
                          n(BattlePoolSizes::LEGION_CARDS), false});
  // The same rule holds for UIPoolObjectType, which must number its figures like eUnitType.
  for (int t = static_cast<int>(eUnitType::Guard); t <= static_cast<int>(eUnitType::WolfRider); ++t)
    m.uiPoolInfo.push_back({static_cast<UIPoolObjectType>(t),
                            UIUnitFigureTemplate(static_cast<eUnitType>(t)),
                            n(BattlePoolSizes::UI_FIGURES_PER_TYPE), false});
  // The screens add their own pools to the same manager, under the same scale.
  content::ConfigureScreenPools(m, sizeScale);
}
