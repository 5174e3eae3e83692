#pragma once

#include <cstdint>

// The managed popups, one instance of each type at a time (the common dialog is made afresh for
// every showing). None stands for no popup and is ignored everywhere.
enum class ePopupType : int32_t {
  None = 0,
  Common = 1,
  Legion = 2,
  Shop = 3,
  Reward = 4,
  AdsFast = 5,  // no screen opens it
  TimeReward = 6,
};

// How a managed popup comes and goes.
enum class eAnimType : int32_t {
  None = 0,    // appears and disappears at once
  Fade = 1,    // fades in and out on real time
  Bubble = 2,  // fades, while its content swells from nothing with an overshoot
  Slide = 3,   // fades, while its content slides up from below its own height
};
