// velmora: the game and its designer tools.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <string>

#include "client/game_program.h"
#include "client/notifications_command.h"
#include "engine/core/settings.h"
#include "tools/balance/balance_command.h"
#include "tools/sim/battle_sim.h"
#include "tools/sim/sim_lab.h"

// Each option is bound to a local variable that CLI11 fills during the parse, so everything is
// declared first and no value is read until the parse is over. After that the first subcommand
// found runs and its result becomes the exit status; with none, control falls through to the game.
int main(int argc, char** argv) {
  CLI::App app{"Velmora: an auto-battle defence game. Without a subcommand: play."};
  // Zero subcommands is allowed because that means playing; two at once are refused.
  app.require_subcommand(0, 1);

  GameOptions game;
  app.add_option("--server", game.server,
                 "Game server base URL (ending in /tallowmere/); default: start one here on a free "
                 "loopback port with its SQLite file in the data folder");
  app.add_option("--cdn", game.cdn,
                 "Balance document URL template with {0} for the version; default: the game "
                 "server's own /tallowmere/dev/tallowmere-spec-{0}.json");
  app.add_option("--data-dir", game.dataDir, "Folder for this installation's files (one folder is one device)");
  app.add_flag("--headless", game.headless, "No window and no sound; fixed 1/60 s frames, as fast as possible");
  // The check refuses 0, so a 0 in game.waves can only mean that the option was not given.
  app.add_option("--waves", game.waves, "Exit after this many waves were decided, printing each wave")
      ->check(CLI::PositiveNumber);
  // Held apart from game.seed so that the option's presence, not its value, decides whether there
  // is a seed.
  uint32_t gameSeed = 0;
  auto* gameSeedOption = app.add_option("--seed", gameSeed, "Seed of the game's random draws");
  app.add_option("--script", game.script, "Automation script to play (see README)");
  app.add_option("--screenshot", game.screenshot, "Draw frame --frames off-screen into this PNG and exit");
  app.add_option("--frames", game.frames, "The frame --screenshot draws (default 1)")->check(CLI::PositiveNumber);
  app.add_option("--export", game.exportFile, "On exit, write the player's records to this JSON file");

  auto* balance = app.add_subcommand("balance", "Work with balance documents");
  // Unlike the program itself, balance cannot stand alone: without a subcommand the parse fails.
  balance->require_subcommand(1);
  std::string file;
  auto* validate = balance->add_subcommand("validate", "Check a balance document before publishing");
  validate->add_option("FILE", file, "The balance document (JSON)")->required();

  auto* sim = app.add_subcommand("sim", "Play headless battles and print each wave's outcome");
  int waves = 20;
  uint32_t seed = 1;
  std::string spec;
  sim->add_option("--waves", waves, "Waves to play")->check(CLI::PositiveNumber);
  sim->add_option("--seed", seed, "Seed of the random draws (the same seed gives the same run)");
  sim->add_option("--spec", spec, "Balance document (default: the packaged one)");
  // Separate from game.screenshot: the option written after sim fills this one, written before it
  // the game's.
  std::string screenshot;
  double shotAt = 12.0;
  sim->add_option("--screenshot", screenshot, "Instead of a report: draw the battle off-screen into this PNG");
  sim->add_option("--shot-at", shotAt, "Game seconds into the run for --screenshot")->check(CLI::NonNegativeNumber);
  SimLabOptions lab;
  std::string seeds;
  // The option pointers are kept because count() tells an option that was typed from one left at
  // its default, which the choice of report below depends on.
  auto* player = sim->add_option("--player", lab.player, "Who plays: idle (spends nothing) or greedy");
  auto* hours = sim->add_option("--hours", lab.hours, "Play this much game time instead of --waves")
                    ->check(CLI::PositiveNumber);
  auto* seedRange = sim->add_option("--seeds", seeds, "Several seeds, A-B, with the spread of the results");
  sim->add_option("--jobs", lab.jobs, "Processes for --seeds")->check(CLI::Range(1, 1024));
  auto* band = sim->add_option("--band", lab.band, "Waves per band of the report")->check(CLI::Range(1, 100000));
  auto* chart = sim->add_option("--chart", lab.chart, "Draw the runs into this PNG");
  auto* csv = sim->add_option("--csv", lab.csv, "Write the numbers into this CSV file");
  auto* against = sim->add_option("--against", lab.against, "A second balance document on the same seeds");
  auto* session = sim->add_option("--session", lab.sessionMinutes, "Play in sessions of this many minutes of game time")
                      ->check(CLI::PositiveNumber);
  sim->add_option("--away", lab.awayHours, "Hours away between sessions (the time reward)")->check(CLI::NonNegativeNumber);

  auto* notifications = app.add_subcommand(
      "notifications", "List the notifications the game has scheduled on this device (--data-dir)");
  // Bound to the same variable as the main option, so the folder may be named before or after the
  // subcommand.
  notifications->add_option("--data-dir", game.dataDir, "The installation's folder");

  // On a parse error, and also for --help, this macro prints the message and returns from main, so
  // the lines below run only after a successful parse.
  CLI11_PARSE(app, argc, argv);

  if (validate->parsed()) return RunBalanceValidate(file, std::cout, std::cerr);
  if (notifications->parsed()) {
    // GameSession::Start is not part of this path, so the folder has to be set here before the
    // schedule is read.
    if (!game.dataDir.empty()) engine::Settings::SetDataDir(game.dataDir);
    return RunNotificationsList(std::cout);
  }
  if (sim->parsed()) {
    // Tested before the lab options, so with --screenshot those are not looked at.
    if (!screenshot.empty()) return RunSimScreenshot(shotAt, seed, spec, screenshot, std::cout, std::cerr);
    // A typed "--player idle" equals the default and keeps the plain report, while "--player
    // greedy" selects the lab. --jobs and --away do not select it by themselves; they only tune a
    // lab run that another option asked for.
    bool labRun = hours->count() || seedRange->count() || band->count() || chart->count() || csv->count() ||
                  against->count() || session->count() || (player->count() && lab.player != "idle");
    // Without any of these, the report of the starting legion alone, as it always was.
    if (!labRun) return RunSim(waves, seed, spec, std::cout, std::cerr);
    lab.waves = waves;
    lab.spec = spec;
    // A single seed is a range of one: --seed 7 gives 7 to 7. When --seeds was typed, the parse
    // below is handed both ends to fill.
    lab.firstSeed = lab.lastSeed = seed;
    if (seedRange->count() && !ParseSeedRange(seeds, lab.firstSeed, lab.lastSeed)) {
      std::cerr << "sim: --seeds wants A-B (or one seed), got '" << seeds << "'\n";
      return 2;
    }
    // Set by the presence of --seeds, even when its text names just one seed.
    lab.manySeeds = seedRange->count() > 0;
    return RunSimLab(lab, std::cout, std::cerr);
  }
  // Left empty when --seed was not typed, and GameSession::Start then draws a seed of its own.
  if (*gameSeedOption) game.seed = gameSeed;
  return RunGame(game, std::cout, std::cerr);
}
