#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

// What an operator has set.
struct OperatorSettings {
  bool maintenance = false;
  int minVersion = 0;
  int latestVersion = 0;
  std::vector<int> nonStoreVersions;
  std::optional<int> specVersion;
};

// The version check, the configuration entries for the game and the operator's switches.
class ConfigService {
 public:
  explicit ConfigService(const CoreContext& ctx) : ctx_(ctx) {}

  // status: 1 when v is below the minimum version, else 3 during maintenance, else 5 when the
  // device belongs to a banned account, else 6 when v was marked as not from the store, else 0.
  Result<VersionInfo> CheckVersion(const InfoRequest& req);
  Result<ServerConfig> Config();

  Outcome SetMaintenance(bool on);
  Outcome SetMinVersion(int version);
  Outcome SetLatestVersion(int version);
  Outcome SetNonStoreVersion(int version, bool nonStore);
  Outcome PutEntry(const std::string& key, const std::string& value,
                   std::optional<std::string> filter, std::optional<std::string> type);
  Outcome DeleteEntry(const std::string& key);
  Result<OperatorSettings> Settings();

 private:
  Outcome PutSetting(std::string_view name, std::string value);
  const CoreContext& ctx_;
};

}  // namespace server
