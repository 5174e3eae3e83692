/*
 * Keeps one table row of sizes, timings and colours per unit type and derives the animation data
 * from it. UnitConfigFor finds a row by its position, so the rows must stay in enum order.
 * UnitSkeletonFor turns a row into skeleton data on first request and then shares that one object
 * among all units of the type. The team colours at the end do not depend on the table.
 */
#include "content/battle/unit_config.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

#include "engine/anim/skeleton_data.h"

namespace {

using engine::Color;

// Shortens the colour entries of the table below.
constexpr Color Hex(uint32_t rgb) {
  return Color::FromHex(rgb);
}

// One row per type, in the order of eUnitType; what a row leaves out keeps the defaults of
// UnitTypeConfig (a plain melee soldier hitting one target).
const std::array<UnitTypeConfig, 10>& Configs() {
  // clang-format off
  static const std::array<UnitTypeConfig, 10> configs = {{
    {.type = eUnitType::Guard, .name = "Guard",
     .detectorSize = {1.1f, 0.7f},
     .attackTime = 0.6f, .attackHitTime = 0.32f,
     .cloth = Hex(0x7A5C3E)},
    {.type = eUnitType::Archor, .name = "Archor", .attackType = eAttackType::Range,
     .detectorSize = {9.0f, 6.0f}, .projectileAnchor = {0.25f, 0.55f},
     .attackTime = 0.8f, .attackHitTime = 0.5f,
     .bulk = 0.9f, .cloth = Hex(0x3F6B35)},
    {.type = eUnitType::Knight, .name = "Knight", .isFlyDamage = true,
     .detectorSize = {1.2f, 0.7f},
     .attackTime = 0.75f, .attackHitTime = 0.42f,
     .height = 1.0f, .bulk = 1.15f, .metal = Hex(0xC9D1D9), .cloth = Hex(0x5A6470)},
    {.type = eUnitType::Spear, .name = "Spear", .targetType = eAttackTargetType::Multi,
     .detectorSize = {1.6f, 0.8f},
     .attackTime = 0.7f, .attackHitTime = 0.4f,
     .cloth = Hex(0x8C6D46)},
    {.type = eUnitType::DarkHunter, .name = "DarkHunter", .attackType = eAttackType::Range, .volley = true,
     .detectorSize = {8.0f, 5.5f}, .projectileAnchor = {0.25f, 0.6f},
     .keyAttack = "volley", .attackTime = 0.9f, .attackHitTime = 0.55f,
     .skin = Hex(0xB9A6C9), .cloth = Hex(0x2E2440), .accent = Hex(0xB05CFF)},
    {.type = eUnitType::OrcWarrior, .name = "OrcWarrior", .targetType = eAttackTargetType::Multi,
     .detectorSize = {1.3f, 0.9f},
     .attackTime = 0.8f, .attackHitTime = 0.45f,
     .height = 1.0f, .bulk = 1.3f, .skin = Hex(0x6FA04A), .metal = Hex(0x9AA1A8), .cloth = Hex(0x5B3A22)},
    {.type = eUnitType::OrcChampion, .name = "OrcChampion", .targetType = eAttackTargetType::Multi, .isFlyDamage = true,
     .detectorSize = {1.4f, 1.0f}, .bodySize = {0.45f, 0.95f}, .collisionSize = {0.4f, 0.5f},
     .attackTime = 1.0f, .attackHitTime = 0.6f,
     .height = 1.15f, .bulk = 1.5f,
     .skin = Hex(0x4E8A3A), .metal = Hex(0x7D848C), .cloth = Hex(0x3B2A1C), .accent = Hex(0xD9B23A)},
    {.type = eUnitType::SkeletonWarrior, .name = "SkeletonWarrior",
     .detectorSize = {1.1f, 0.7f},
     .keyMove = "shamble", .attackTime = 0.55f, .attackHitTime = 0.3f,
     .bulk = 0.85f, .skin = Hex(0xE9E4D4), .metal = Hex(0x8F7C62), .cloth = Hex(0x4A4038)},
    {.type = eUnitType::Assassin, .name = "Assassin",
     .detectorSize = {0.9f, 0.6f},
     .moveTime = 0.45f, .attackTime = 0.4f, .attackHitTime = 0.2f,
     .height = 0.85f, .bulk = 0.8f, .metal = Hex(0xDDE3EA), .cloth = Hex(0x26262E)},
    {.type = eUnitType::WolfRider, .name = "WolfRider",
     .detectorSize = {1.3f, 0.8f}, .bodySize = {0.6f, 0.8f}, .collisionSize = {0.4f, 0.45f},
     .keyMove = "run", .moveTime = 0.45f, .attackTime = 0.6f, .attackHitTime = 0.3f,
     .height = 1.0f, .bulk = 1.4f,
     .skin = Hex(0x6FA04A), .cloth = Hex(0x7B7F86)},  // cloth: the wolf's fur
  }};
  // clang-format on
  return configs;
}

}  // namespace

// The row is the distance from Guard, so Guard reads row 0 and WolfRider, the tenth, reads row 9.
// The table is static, so the reference stays valid for the rest of the program.
const UnitTypeConfig& UnitConfigFor(eUnitType type) {
  int i = static_cast<int>(type) - static_cast<int>(eUnitType::Guard);
  // A type outside the table gets Guard's row instead of a read past the array. The 10 must grow
  // with the array when a type is added, or the new type would silently look like a Guard.
  if (i < 0 || i >= 10) i = 0;
  return Configs()[static_cast<size_t>(i)];
}

// May be called from several threads. The key is the type stored in the row, not the argument, so
// an unknown type shares Guard's entry instead of adding its own.
std::shared_ptr<const engine::SkeletonData> UnitSkeletonFor(eUnitType type) {
  static std::mutex mutex;
  static std::map<int, std::shared_ptr<const engine::SkeletonData>> cache;
  const UnitTypeConfig& c = UnitConfigFor(type);
  // Held over both lookup and build, so two threads asking for the same type can't each make a
  // copy. The row is read before it, since the table never changes.
  std::lock_guard<std::mutex> lock(mutex);
  // The first access creates an empty pointer in the map, and the reference lets the code below
  // fill that same entry.
  auto& slot = cache[static_cast<int>(c.type)];
  if (!slot) {
    auto data = std::make_shared<engine::SkeletonData>(c.name);
    data->AddAnimation(c.keyIdle, c.idleTime);
    data->AddAnimation(c.keyMove, c.moveTime);
    // Two events mark the attack: one when the blow lands or the shot leaves, one at the very end.
    // For Guard these are 0.32 and 0.6. Each row keeps its hit time below its attack time, which
    // holds the events in order and inside the animation.
    data->AddAnimation(c.keyAttack, c.attackTime,
                       {{c.eventAttack, c.attackHitTime}, {c.eventAttackEnd, c.attackTime}});
    data->AddAnimation(c.keyDamage, c.damageTime);
    // The one animation whose length is fixed here instead of being read from the row.
    data->AddAnimation(c.keyStun, 1.0f);
    data->AddAnimation(c.keyDeath, c.deathTime);
    // From here on the data is held as const, because every unit of the type shares it.
    slot = std::move(data);
  }
  return slot;
}

// Any team other than Ally gets the red. The gauges in the battle interface have colours of their
// own, so a change here does not reach them.
engine::Color TeamColor(eUnitTeamType team) {
  return team == eUnitTeamType::Ally ? Color::FromHex(0x3D7BE0) : Color::FromHex(0xD8443A);
}

// A deeper shade of the same blue or red, chosen by the same rule; the two functions should be
// changed together.
engine::Color TeamColorDark(eUnitTeamType team) {
  return team == eUnitTeamType::Ally ? Color::FromHex(0x23498C) : Color::FromHex(0x8A2520);
}
