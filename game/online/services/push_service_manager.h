#pragma once

#include "engine/core/behaviour.h"

// The place of a push-notification service on the start-up root. The game has none; it does
// nothing.
class PushServiceManager : public engine::Behaviour {};
