#pragma once

#include "engine/core/resources.h"

// The legion screen's templates: the popup with its deployment grid and statistics panel, and
// the pooled unit card of its two card rows.
namespace content {

inline constexpr float UNIT_CARD_WIDTH = 150.0f;
inline constexpr float UNIT_CARD_HEIGHT = 206.0f;
inline constexpr float UNIT_CARD_PORTRAIT_SCALE = 0.46f;  // the portrait is drawn at its own size

engine::Template PopupLegionTemplate();
engine::Template UIUnitCardTemplate();

}  // namespace content
