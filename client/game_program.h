#pragma once

#include <iosfwd>

#include "client/game_session.h"

// `velmora` without a subcommand: the game, in a window or headless. Answers the exit status:
// 0 played and quit, 2 could not start or the start-up stopped (a message the player would have
// had to answer, in a run nobody can answer), 3 a script step failed.
int RunGame(const GameOptions& options, std::ostream& out, std::ostream& err);
