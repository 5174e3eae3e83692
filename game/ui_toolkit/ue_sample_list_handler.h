#pragma once

#include "engine/core/behaviour.h"

// A placeholder owner for a sample list; a screen that lists things puts its own owner here.
class UESampleListHandler : public engine::Behaviour {};
