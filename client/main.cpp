// velmora: the game and its designer tools.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <string>

#include "tools/balance/balance_command.h"
#include "tools/sim/battle_sim.h"

int main(int argc, char** argv) {
  CLI::App app{"Velmora: an auto-battle defence game"};
  app.require_subcommand(1);

  auto* balance = app.add_subcommand("balance", "Work with balance documents");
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
  std::string screenshot;
  double shotAt = 12.0;
  sim->add_option("--screenshot", screenshot, "Instead of a report: draw the battle off-screen into this PNG");
  sim->add_option("--shot-at", shotAt, "Game seconds into the run for --screenshot")->check(CLI::NonNegativeNumber);

  CLI11_PARSE(app, argc, argv);

  if (validate->parsed()) return RunBalanceValidate(file, std::cout, std::cerr);
  if (sim->parsed()) {
    if (!screenshot.empty()) return RunSimScreenshot(shotAt, seed, spec, screenshot, std::cout, std::cerr);
    return RunSim(waves, seed, spec, std::cout, std::cerr);
  }
  return 0;
}
