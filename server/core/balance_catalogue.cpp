/*
 * Checks balance documents and stores them as numbered versions. Publish and PublishDefault both
 * run the validator before they write, so a rejected text never reaches the store; Document only
 * reads a version back. PublishDefault does its work only while no version is current.
 */
#include "server/core/balance_catalogue.h"

#include <fstream>
#include <sstream>

#include "game/data/spec/balance_validator.h"

namespace server {

Result<PublishResult> BalanceCatalogue::Publish(std::string_view text) {
  Result<PublishResult> out;
  BalanceReport report = BalanceValidator::ValidateText(text);
  // A text that cannot be read yields its single read error; one that was read but fails the check
  // yields the validator's list of problems.
  if (report.outcome == BalanceReport::Outcome::Unreadable) {
    out.outcome = Outcome::Bad("the document cannot be read: " + report.readError);
    out.value.problems = {report.readError};
    return out;
  }
  if (!report.ok()) {
    out.outcome = Outcome::Bad("the document has problems");
    out.value.problems = report.problems;
    return out;
  }
  std::optional<int> version;
  int64_t now = ctx_.Now();
  StoreStatus st =
      ctx_.store().Write([&](StoreSession& s) { version = s.PublishBalance(text, now); });
  if (!st || !version) {
    out.outcome = Outcome::Failed("not published: " + st.error);
    return out;
  }
  out.value.version = *version;
  return out;
}

Outcome BalanceCatalogue::PublishDefault(const std::string& path) {
  std::optional<int> current;
  StoreStatus st = ctx_.store().Read([&](StoreSession& s) { current = s.CurrentBalanceVersion(); });
  if (!st) return Outcome::Failed(st.error);
  // Returns before the file is opened, so the file need not exist once a version is published.
  if (current) return Outcome::Ok();
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return Outcome::NotFound("no balance document is published and " + path + " cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  BalanceReport report = BalanceValidator::ValidateText(text);
  if (!report.ok())
    return Outcome::Bad(path + " does not pass the balance check:\n" + report.ToText());
  int64_t now = ctx_.Now();
  st = ctx_.store().Write([&](StoreSession& s) { s.PublishFirstBalance(text, now); });
  return st ? Outcome::Ok() : Outcome::Failed(st.error);
}

Result<std::optional<std::string>> BalanceCatalogue::Document(int version) {
  Result<std::optional<std::string>> out;
  StoreStatus st =
      ctx_.store().Read([&](StoreSession& s) { out.value = s.BalanceDocument(version); });
  // The value is empty after a storage failure too, so the status must be tested before a missing
  // version is reported.
  if (!st)
    out.outcome = Outcome::Failed(st.error);
  else if (!out.value)
    out.outcome = Outcome::NotFound("no balance document " + std::to_string(version));
  return out;
}

}  // namespace server
