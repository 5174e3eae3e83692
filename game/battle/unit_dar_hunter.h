#pragma once

#include "game/battle/unit_base.h"

// The dark hunter: a volley of five dark arrows around its target.
class UnitDarHunter : public UnitBase {
 public:
  void Shot() override;
};
