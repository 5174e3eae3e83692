// velmora: the game and its designer tools.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "tools/balance/balance_command.h"

int main(int argc, char** argv) {
  CLI::App app{"Velmora: an auto-battle defence game"};
  app.require_subcommand(1);

  auto* balance = app.add_subcommand("balance", "Work with balance documents");
  balance->require_subcommand(1);
  std::string file;
  auto* validate = balance->add_subcommand("validate", "Check a balance document before publishing");
  validate->add_option("FILE", file, "The balance document (JSON)")->required();

  CLI11_PARSE(app, argc, argv);

  if (validate->parsed()) return RunBalanceValidate(file, std::cout, std::cerr);
  return 0;
}
