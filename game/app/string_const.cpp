/*
 * Reads each text setting on first use and keeps it obscured in a cache behind one mutex. Later
 * reads come from that cache, so a changed setting shows only after Reload has emptied it.
 * MARKET_URL has no entry of its own and is built from PACKAGE on each call.
 */
#include "game/app/string_const.h"

#include <map>
#include <mutex>

#include "engine/core/settings.h"
#include "engine/services/device_info.h"
#include "engine/storage/obscured.h"

namespace {
// Guards both the lookup and the clearing. It is not recursive, so code that holds it must not
// call Setting.
std::mutex g_mutex;
std::map<std::string, engine::ObscuredString>& Cache() {
  static std::map<std::string, engine::ObscuredString> c;
  return c;
}

std::string Setting(const char* key, const char* fallback) {
  std::lock_guard lock(g_mutex);
  auto& c = Cache();
  auto it = c.find(key);
  // The fallback counts only on this first read, after which the stored text is returned whatever
  // fallback a caller passes.
  if (it == c.end()) it = c.emplace(key, engine::ObscuredString(engine::Settings::Get(key, fallback))).first;
  // The result is built before the lock is released, so a later Reload cannot affect it.
  return it->second.Get();
}
}  // namespace

std::string StringConst::PACKAGE() { return Setting("package", "com.kestrune.tallowmere"); }
std::string StringConst::MARKET_URL() { return "market://details?id=" + PACKAGE(); }
std::string StringConst::CS_MAIL_ADDRESS() {
  return Setting("cs_mail_address", "support@velmora.invalid");
}
std::string StringConst::server_DEV() { return Setting("server_dev", kDefaultServerDev); }
std::string StringConst::server_REAL() {
  return Setting("server_real", "https://game.velmora.invalid/tallowmere/");
}
std::string StringConst::cdn_DEV() { return Setting("cdn_dev", kDefaultCdnDev); }
std::string StringConst::cdn_REAL() {
  return Setting("cdn_real", "https://cdn.velmora.invalid/prod/sablewind-spec-{0}.json");
}
std::string StringConst::APP_VERSION() {
  return Setting("app_version", engine::DeviceInfo::AppVersion().c_str());
}
std::string StringConst::APP_NAME() { return Setting("app_name", "Velmora"); }
std::string StringConst::CS_PORTAL_URL() {
  return Setting("cs_portal_url", "https://support.velmora.invalid");
}
std::string StringConst::CS_PORTAL_ACCESS_KEY() {
  return Setting("cs_portal_access_key", "0000000000000000");
}
std::string StringConst::CS_PORTAL_SECRET_KEY() {
  return Setting("cs_portal_secret_key", "00000000000000000000000000000000");
}
std::string StringConst::CS_PORTAL_BRAND_KEY() { return Setting("cs_portal_brand_key", "velmora"); }

void StringConst::Reload() {
  std::lock_guard lock(g_mutex);
  Cache().clear();
}
