/*
 * Keeps the operator's switches and the game's configuration entries in the store, and answers the
 * version check from them. The switches are text settings under fixed names: the setters write
 * them through PutSetting, and ReadSettings turns them back into numbers for CheckVersion and
 * Settings. Nothing is cached here, so each call reads the store afresh.
 */
#include "server/core/config_service.h"

#include <charconv>

#include "server/core/account_service.h"

namespace server {
namespace {

constexpr std::string_view kMaintenance = "maintenance";
constexpr std::string_view kMinVersion = "min_version";
constexpr std::string_view kLatestVersion = "latest_version";

// A setting that is absent, out of int range or does not start with a number counts as 0, so
// maintenance is off and the minimum version is 0 until they are set.
int ToInt(const std::optional<std::string>& s) {
  int v = 0;
  if (s) std::from_chars(s->data(), s->data() + s->size(), v);
  return v;
}

// The switches that both the version check and the operator's view need.
void ReadSettings(StoreSession& s, OperatorSettings& set) {
  set.maintenance = ToInt(s.Setting(kMaintenance)) != 0;
  set.minVersion = ToInt(s.Setting(kMinVersion));
  set.latestVersion = ToInt(s.Setting(kLatestVersion));
  set.specVersion = s.CurrentBalanceVersion();
}

}  // namespace

Result<VersionInfo> ConfigService::CheckVersion(const InfoRequest& req) {
  Result<VersionInfo> out;
  std::string device = AccountService::DeviceHash(req.d.str());
  OperatorSettings set;
  bool banned = false, nonStore = false;
  StoreStatus st = ctx_.store().Read([&](StoreSession& s) {
    ReadSettings(s, set);
    // A request without a device id has an empty hash and skips the lookup.
    banned = !device.empty() && s.DeviceBanned(device);
    nonStore = s.IsNonStoreVersion(req.v);
  });
  if (!st) {
    out.outcome = Outcome::Failed("version check failed: " + st.error);
    return out;
  }
  VersionInfo& v = out.value;
  // The first match wins: with a minimum of 10 during maintenance, version 9 gets status 1 and
  // version 10 gets 3.
  if (req.v < set.minVersion)
    v.status = 1;
  else if (set.maintenance)
    v.status = 3;
  else if (banned)
    v.status = 5;
  else if (nonStore)
    v.status = 6;
  // Here 0 tells the game that no balance document is current.
  v.spec_version = set.specVersion.value_or(0);
  v.app_version = set.latestVersion;
  return out;
}

Result<ServerConfig> ConfigService::Config() {
  Result<ServerConfig> out;
  std::vector<ConfigRow> rows;
  StoreStatus st = ctx_.store().Read([&](StoreSession& s) { rows = s.ConfigEntries(); });
  if (!st) {
    out.outcome = Outcome::Failed("configuration not read: " + st.error);
    return out;
  }
  for (ConfigRow& r : rows) {
    ConfigData d;
    d.id = r.id;
    d.key = r.key;
    d.value = r.value;
    // An absent filter or type leaves the field at ConfigData's default.
    if (r.filter) d.filter = *r.filter;
    if (r.type) d.type = *r.type;
    out.value.config.push_back(std::move(d));
  }
  return out;
}

Outcome ConfigService::PutSetting(std::string_view name, std::string value) {
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) { s.PutSetting(name, value); });
  return st ? Outcome::Ok() : Outcome::Failed(st.error);
}

Outcome ConfigService::SetMaintenance(bool on) {
  // ReadSettings takes any nonzero number as on, so off has to be written as 0.
  return PutSetting(kMaintenance, on ? "1" : "0");
}
Outcome ConfigService::SetMinVersion(int v) {
  return PutSetting(kMinVersion, std::to_string(v));
}
Outcome ConfigService::SetLatestVersion(int v) {
  return PutSetting(kLatestVersion, std::to_string(v));
}

Outcome ConfigService::SetNonStoreVersion(int version, bool nonStore) {
  StoreStatus st =
      ctx_.store().Write([&](StoreSession& s) { s.SetNonStoreVersion(version, nonStore); });
  return st ? Outcome::Ok() : Outcome::Failed(st.error);
}

Outcome ConfigService::PutEntry(const std::string& key, const std::string& value,
                                std::optional<std::string> filter,
                                std::optional<std::string> type) {
  if (key.empty()) return Outcome::Bad("a configuration key cannot be empty");
  StoreStatus st =
      ctx_.store().Write([&](StoreSession& s) { s.PutConfig(key, value, filter, type); });
  return st ? Outcome::Ok() : Outcome::Failed(st.error);
}

Outcome ConfigService::DeleteEntry(const std::string& key) {
  bool found = false;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) { found = s.DeleteConfig(key); });
  // A failed write can leave found false, so the status is tested before a missing key is
  // reported.
  if (!st) return Outcome::Failed(st.error);
  return found ? Outcome::Ok() : Outcome::NotFound("no configuration entry " + key);
}

Result<OperatorSettings> ConfigService::Settings() {
  Result<OperatorSettings> out;
  StoreStatus st = ctx_.store().Read([&](StoreSession& s) {
    ReadSettings(s, out.value);
    // Only the operator's view needs the whole list; CheckVersion asks about the one version it
    // was sent.
    out.value.nonStoreVersions = s.NonStoreVersions();
  });
  if (!st) out.outcome = Outcome::Failed(st.error);
  return out;
}

}  // namespace server
