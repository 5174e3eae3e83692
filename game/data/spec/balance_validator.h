#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/spec/server_spec_data.h"

// Checks a balance document before it is published or used. The game, the server and the
// designer's command-line tool run the same check.
struct BalanceReport {
  enum class Outcome { Clean = 0, Problems = 1, Unreadable = 2 };
  Outcome outcome = Outcome::Clean;
  std::string readError;              // when unreadable: where and why
  std::vector<std::string> problems;  // each one a sentence a designer can act on
  ServerSpecData data;                // the tables as read (empty when unreadable)

  bool ok() const { return outcome == Outcome::Clean; }
  // Row counts per table, one line each ("Unit: 10 rows").
  std::vector<std::string> TableCounts() const;
  // The whole report as text, as the tool prints it.
  std::string ToText() const;
};

class BalanceValidator {
 public:
  static BalanceReport ValidateText(std::string_view text);
  static BalanceReport ValidateFile(const std::string& path);
  // Problems in already-read tables.
  static std::vector<std::string> Check(const ServerSpecData& data);

  // Products and chests the game opens by number.
  static constexpr int kRequiredProducts[] = {1, 2, 3, 8, 9, 10};
  static constexpr int kRequiredChests[] = {1, 2, 4};
};
