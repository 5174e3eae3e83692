#include "content/battle/unit_config.h"

#include <array>
#include <map>
#include <mutex>

#include "engine/anim/skeleton_data.h"

namespace {

using engine::CapsuleDirection2D;
using engine::Color;

std::array<UnitTypeConfig, 10> MakeConfigs() {
  std::array<UnitTypeConfig, 10> c{};
  auto& guard = c[0];
  guard.type = eUnitType::Guard;
  guard.name = "Guard";
  guard.detectorSize = {1.1f, 0.7f};
  guard.attackTime = 0.6f;
  guard.attackHitTime = 0.32f;
  guard.cloth = Color::FromHex(0x7A5C3E);

  auto& archer = c[1];
  archer.type = eUnitType::Archor;
  archer.name = "Archor";
  archer.attackType = eAttackType::Range;
  archer.detectorSize = {9.0f, 6.0f};
  archer.attackTime = 0.8f;
  archer.attackHitTime = 0.5f;
  archer.bulk = 0.9f;
  archer.projectileAnchor = {0.25f, 0.55f};
  archer.cloth = Color::FromHex(0x3F6B35);

  auto& knight = c[2];
  knight.type = eUnitType::Knight;
  knight.name = "Knight";
  knight.isFlyDamage = true;
  knight.detectorSize = {1.2f, 0.7f};
  knight.attackTime = 0.75f;
  knight.attackHitTime = 0.42f;
  knight.height = 1.0f;
  knight.bulk = 1.15f;
  knight.metal = Color::FromHex(0xC9D1D9);
  knight.cloth = Color::FromHex(0x5A6470);

  auto& spear = c[3];
  spear.type = eUnitType::Spear;
  spear.name = "Spear";
  spear.targetType = eAttackTargetType::Multi;
  spear.detectorSize = {1.6f, 0.8f};
  spear.attackTime = 0.7f;
  spear.attackHitTime = 0.4f;
  spear.cloth = Color::FromHex(0x8C6D46);

  auto& hunter = c[4];
  hunter.type = eUnitType::DarkHunter;
  hunter.name = "DarkHunter";
  hunter.attackType = eAttackType::Range;
  hunter.volley = true;
  hunter.detectorSize = {8.0f, 5.5f};
  hunter.attackTime = 0.9f;
  hunter.attackHitTime = 0.55f;
  hunter.keyAttack = "volley";
  hunter.projectileAnchor = {0.25f, 0.6f};
  hunter.skin = Color::FromHex(0xB9A6C9);
  hunter.cloth = Color::FromHex(0x2E2440);
  hunter.accent = Color::FromHex(0xB05CFF);

  auto& orc = c[5];
  orc.type = eUnitType::OrcWarrior;
  orc.name = "OrcWarrior";
  orc.targetType = eAttackTargetType::Multi;
  orc.detectorSize = {1.3f, 0.9f};
  orc.attackTime = 0.8f;
  orc.attackHitTime = 0.45f;
  orc.height = 1.0f;
  orc.bulk = 1.3f;
  orc.skin = Color::FromHex(0x6FA04A);
  orc.cloth = Color::FromHex(0x5B3A22);
  orc.metal = Color::FromHex(0x9AA1A8);

  auto& champion = c[6];
  champion.type = eUnitType::OrcChampion;
  champion.name = "OrcChampion";
  champion.targetType = eAttackTargetType::Multi;
  champion.isFlyDamage = true;
  champion.detectorSize = {1.4f, 1.0f};
  champion.attackTime = 1.0f;
  champion.attackHitTime = 0.6f;
  champion.height = 1.15f;
  champion.bulk = 1.5f;
  champion.bodySize = {0.45f, 0.95f};
  champion.collisionSize = {0.4f, 0.5f};
  champion.skin = Color::FromHex(0x4E8A3A);
  champion.cloth = Color::FromHex(0x3B2A1C);
  champion.metal = Color::FromHex(0x7D848C);
  champion.accent = Color::FromHex(0xD9B23A);

  auto& skeleton = c[7];
  skeleton.type = eUnitType::SkeletonWarrior;
  skeleton.name = "SkeletonWarrior";
  skeleton.detectorSize = {1.1f, 0.7f};
  skeleton.attackTime = 0.55f;
  skeleton.attackHitTime = 0.3f;
  skeleton.keyMove = "shamble";
  skeleton.bulk = 0.85f;
  skeleton.skin = Color::FromHex(0xE9E4D4);
  skeleton.cloth = Color::FromHex(0x4A4038);
  skeleton.metal = Color::FromHex(0x8F7C62);

  auto& assassin = c[8];
  assassin.type = eUnitType::Assassin;
  assassin.name = "Assassin";
  assassin.detectorSize = {0.9f, 0.6f};
  assassin.attackTime = 0.4f;
  assassin.attackHitTime = 0.2f;
  assassin.moveTime = 0.45f;
  assassin.height = 0.85f;
  assassin.bulk = 0.8f;
  assassin.cloth = Color::FromHex(0x26262E);
  assassin.metal = Color::FromHex(0xDDE3EA);

  auto& wolf = c[9];
  wolf.type = eUnitType::WolfRider;
  wolf.name = "WolfRider";
  wolf.detectorSize = {1.3f, 0.8f};
  wolf.attackTime = 0.6f;
  wolf.attackHitTime = 0.3f;
  wolf.keyMove = "run";
  wolf.moveTime = 0.45f;
  wolf.height = 1.0f;
  wolf.bulk = 1.4f;
  wolf.bodySize = {0.6f, 0.8f};
  wolf.collisionSize = {0.4f, 0.45f};
  wolf.skin = Color::FromHex(0x6FA04A);
  wolf.cloth = Color::FromHex(0x7B7F86);  // the wolf's fur
  return c;
}

const std::array<UnitTypeConfig, 10>& Configs() {
  static const std::array<UnitTypeConfig, 10> configs = MakeConfigs();
  return configs;
}

}  // namespace

const UnitTypeConfig& UnitConfigFor(eUnitType type) {
  int i = static_cast<int>(type) - static_cast<int>(eUnitType::Guard);
  if (i < 0 || i >= 10) i = 0;
  return Configs()[static_cast<size_t>(i)];
}

std::shared_ptr<const engine::SkeletonData> UnitSkeletonFor(eUnitType type) {
  static std::mutex mutex;
  static std::map<int, std::shared_ptr<const engine::SkeletonData>> cache;
  const UnitTypeConfig& c = UnitConfigFor(type);
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = cache[static_cast<int>(c.type)];
  if (!slot) {
    auto data = std::make_shared<engine::SkeletonData>(c.name);
    data->AddAnimation(c.keyIdle, c.idleTime);
    data->AddAnimation(c.keyMove, c.moveTime);
    data->AddAnimation(c.keyAttack, c.attackTime,
                       {{c.eventAttack, c.attackHitTime}, {c.eventAttackEnd, c.attackTime}});
    data->AddAnimation(c.keyDamage, c.damageTime);
    data->AddAnimation(c.keyStun, 1.0f);
    data->AddAnimation(c.keyDeath, c.deathTime);
    slot = std::move(data);
  }
  return slot;
}

engine::Color TeamColor(eUnitTeamType team) {
  return team == eUnitTeamType::Ally ? Color::FromHex(0x3D7BE0) : Color::FromHex(0xD8443A);
}

engine::Color TeamColorDark(eUnitTeamType team) {
  return team == eUnitTeamType::Ally ? Color::FromHex(0x23498C) : Color::FromHex(0x8A2520);
}
