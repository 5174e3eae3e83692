/*
 * Validates one balance document and prints the result, sending the text to err when the file is
 * unreadable and to out otherwise.
 */
#include "tools/balance/balance_command.h"

#include <ostream>

#include "game/data/spec/balance_validator.h"

int RunBalanceValidate(const std::string& path, std::ostream& out, std::ostream& err) {
  BalanceReport r = BalanceValidator::ValidateFile(path);
  if (r.outcome == BalanceReport::Outcome::Unreadable) {
    err << path << ": " << r.ToText();
  } else {
    out << path << "\n" << r.ToText();
  }
  // The enumerators' values are the exit statuses, so renumbering Outcome changes what callers of
  // the command see.
  return static_cast<int>(r.outcome);
}
