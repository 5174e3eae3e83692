#pragma once

#include "game/tween/stween_axis.h"
