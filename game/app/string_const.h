#pragma once

#include <string>

// Text settings: the package identifier, the store page, the support address and the
// game-server and content-server addresses. Each is a deployment setting (engine::Settings: the
// environment variable VELMORA_<KEY> or the settings file) with the value below as its default;
// values are held obscured in memory.
class StringConst {
 public:
  static std::string PACKAGE();          // key "package"
  static std::string MARKET_URL();       // "market://details?id=" + PACKAGE
  static std::string CS_MAIL_ADDRESS();  // key "cs_mail_address"
  static std::string server_DEV();       // key "server_dev": base URL ending in "/tallowmere/"
  static std::string server_REAL();      // key "server_real"
  static std::string cdn_DEV();          // key "cdn_dev": ".../tallowmere/dev/tallowmere-spec-{0}.json"
  static std::string cdn_REAL();         // key "cdn_real": ".../prod/sablewind-spec-{0}.json"
  static std::string APP_VERSION();      // key "app_version": the app's version text
  static std::string APP_NAME();         // key "app_name": the app's name as players see it
  // The support portal: its origin ("https://host", key "cs_portal_url") and the keys it
  // gives the game ("cs_portal_access_key", 16 hexadecimal digits; "cs_portal_secret_key", 32;
  // "cs_portal_brand_key"). The defaults are placeholders: a deployment sets the real ones.
  static std::string CS_PORTAL_URL();
  static std::string CS_PORTAL_ACCESS_KEY();
  static std::string CS_PORTAL_SECRET_KEY();
  static std::string CS_PORTAL_BRAND_KEY();

  // The defaults point at the game server the game starts on this machine.
  static constexpr const char* kDefaultServerDev = "http://127.0.0.1:7350/tallowmere/";
  static constexpr const char* kDefaultCdnDev =
      "http://127.0.0.1:7350/tallowmere/dev/tallowmere-spec-{0}.json";

  // Drops the remembered values so the next read takes the settings again (tests, and the
  // game's --server flag after it overrides a setting).
  static void Reload();
};
