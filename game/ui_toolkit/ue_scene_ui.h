#pragma once

#include "engine/core/behaviour.h"

// Marks the interface root of a scene; it has no behaviour of its own.
class UESceneUI : public engine::Behaviour {};
