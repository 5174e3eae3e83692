#pragma once

#include <ostream>

// `velmora notifications`: what the game has scheduled on this device, one notification a line
// (local fire time, channel, title, text), soonest first.
int RunNotificationsList(std::ostream& out);
