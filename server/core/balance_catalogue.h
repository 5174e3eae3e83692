#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

struct PublishResult {
  int version = 0;                    // the new version when published
  std::vector<std::string> problems;  // why not, otherwise
};

// The balance documents by version. Only a document the balance validator passes is
// published; published documents never change, a new one gets the next number.
class BalanceCatalogue {
 public:
  explicit BalanceCatalogue(const CoreContext& ctx) : ctx_(ctx) {}

  Result<PublishResult> Publish(std::string_view text);
  // A fresh database starts with the document of this file as version 1.
  Outcome PublishDefault(const std::string& path);
  // nullopt: no such version (NotFound) or a storage failure (Failed).
  Result<std::optional<std::string>> Document(int version);

 private:
  const CoreContext& ctx_;
};

}  // namespace server
