#pragma once

#include <cstddef>
#include <vector>

// How hard a set of placed groups fights, as the simulated player estimates it: the square law
// of massed combat, sqrt(total effective hit points × total damage per second). Effective hit
// points count the defence against the damage formula's constant; damage per second is worked
// against a reference enemy defence. The statistics come from the battle calculator, so a
// group is valued exactly as the next wave will build it.
class TeamStrength {
 public:
  struct Part {
    double hp = 0.0;   // effective hit points of the group
    double dps = 0.0;  // damage per second of the group
  };

  // The reference enemy of the live wave: the mean defence over the unit types at the middle of
  // the wave's enemy star range and the enemy level. Needs the balance and the calculator.
  static TeamStrength ForLiveWave();
  explicit TeamStrength(double enemyDef) : enemyDef_(enemyDef) {}

  // One group of that type, star and level; zero when the balance has no row for it.
  Part Group(int unitType, int star, int level) const;
  static double Of(const std::vector<Part>& parts);
  // The team with part `i` replaced (or, with i out of range, `with` added).
  static double With(const std::vector<Part>& parts, size_t i, Part with);

 private:
  double enemyDef_ = 0.0;
};
