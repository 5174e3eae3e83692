#pragma once

#include "engine/core/behaviour.h"

namespace engine {

// Clips its subtree to its rectangle (drawing and pointer hits) without needing a graphic:
// the usual viewport of a scroll view.
class RectMask2D : public Behaviour {};

}  // namespace engine
