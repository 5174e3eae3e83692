#pragma once

#include "engine/core/resources.h"

// Templates of the battle's pooled objects other than units.
engine::Template UnitGroupTemplate();
// An arrow: the root carries the flight, its "Body" child the picture and the hit trigger.
engine::Template ArrowTemplate();
// The dark hunter's arrow: darker, a little faster.
engine::Template DarkArrowTemplate();
// A coin with its picture ("Body") and its shadow.
engine::Template CoinTemplate();
// A damage number for the main screen's effect layer.
engine::Template DamageTextTemplate();
