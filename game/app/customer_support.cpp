/*
 * Builds the mail link and the support portal address and opens them through the platform. Both
 * escape their variable text with EscapeURL. The portal address comes from one builder that makes
 * either the real form or a masked one, so the two keep the same fields in the same order. A
 * portal setting that SecureOrigin rejects yields an empty address, and SendCSVia then opens
 * nothing.
 */
#include "game/app/customer_support.h"

#include <fmt/format.h>

#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/device_info.h"
#include "engine/services/platform_actions.h"
#include "game/app/ostrel_utils.h"
#include "game/app/string_const.h"

namespace {
bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

// The portal's origin without a trailing "/", or empty when it is not "https://host[:port]".
std::string SecureOrigin(std::string origin) {
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  constexpr std::string_view kScheme = "https://";
  if (origin.size() <= kScheme.size() || origin.compare(0, kScheme.size(), kScheme) != 0) return {};
  for (size_t i = kScheme.size(); i < origin.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(origin[i]);
    if (!(std::isalnum(c) || c == '-' || c == '.' || c == ':')) return {};
  }
  return origin;
}

std::string BuildPortalAddress(int userId, std::string_view userName, bool masked) {
  std::string origin = SecureOrigin(StringConst::CS_PORTAL_URL());
  if (origin.empty()) return {};
  // Masking happens before escaping, so a masked value appears in the address as "%2A%2A%2A".
  auto secret = [masked](std::string value) { return masked ? std::string("***") : value; };
  const std::vector<std::pair<const char*, std::string>> query = {
      {"access_key", secret(StringConst::CS_PORTAL_ACCESS_KEY())},
      {"secret_key", secret(StringConst::CS_PORTAL_SECRET_KEY())},
      {"brand_key1", StringConst::CS_PORTAL_BRAND_KEY()},
      {"GameName", StringConst::APP_NAME()},
      {"Market", engine::DeviceInfo::IsIPhone() ? "ios" : "android"},
      {"AppVersion", std::to_string(Ostrel::Utils::GetVersionAsNumber())},
      {"deviceId", secret(engine::DeviceInfo::DeviceUniqueIdentifier())},
      {"deviceModel", engine::DeviceInfo::DeviceModel()},
      {"systemLanguage", CustomerSupport::SystemLanguageName()},
      {"operatingSystem", engine::DeviceInfo::OperatingSystem()},
      {"userId", std::to_string(userId)},
      {"userName", std::string(userName)},
  };
  std::string address = origin + "/portals/finder";
  char separator = '?';
  for (const auto& [key, value] : query) {
    address += separator;
    address += key;
    address += '=';
    address += CustomerSupport::EscapeURL(value);
    separator = '&';
  }
  return address;
}
}  // namespace

std::string CustomerSupport::EscapeURL(std::string_view text) {
  std::string out;
  // Three bytes for one is the worst case, when the whole text has to be escaped.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // The unsigned form keeps bytes above 0x7F from turning negative, which std::isalnum does not
    // accept. The two bytes C3 A9 of "é" come out as "%C3%A9".
    unsigned char c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c))
      out += ch;
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string CustomerSupport::MailLink(int uid) {
  std::string body = fmt::format(
      "Please fill in the content here.\n\n\n\n________UID : {}\n\nVER : {}\n\nDevice Model : {}"
      "\n\nDevice OS : {}\n\n________",
      uid, StringConst::APP_VERSION(), engine::DeviceInfo::DeviceModel(),
      engine::DeviceInfo::OperatingSystem());
  // The subject and body are escaped, but the mail address is inserted exactly as the setting
  // gives it.
  return "mailto:" + StringConst::CS_MAIL_ADDRESS() + "?subject=" +
         EscapeURL(StringConst::APP_NAME() + " contact") + "&body=" + EscapeURL(body);
}

std::string CustomerSupport::PortalAddress(int userId, std::string_view userName) {
  std::string address = BuildPortalAddress(userId, userName, false);
  if (address.empty())
    engine::Log::Error("The support portal setting cs_portal_url is not a secure origin (https://host)");
  return address;
}

// Returns an empty string for a rejected setting too, but writes no error line, so SendCSVia does
// not report the same problem twice.
std::string CustomerSupport::PortalAddressForLog(int userId, std::string_view userName) {
  return BuildPortalAddress(userId, userName, true);
}

void CustomerSupport::SendCSMail(int uid) { engine::PlatformActions::OpenURL(MailLink(uid)); }

void CustomerSupport::SendCSVia(int userId, std::string_view userName) {
  std::string address = PortalAddress(userId, userName);
  if (address.empty()) return;
  // The opener gets the real address together with its masked twin.
  engine::PlatformActions::OpenURL(address, PortalAddressForLog(userId, userName));
}

std::string CustomerSupport::SystemLanguageName() {
  std::string tag = engine::DeviceInfo::SystemLanguage();
  std::string code;
  // Keeps the leading letters in lower case, so "ko-KR" becomes "ko". The match below is on the
  // whole code, so a three-letter one such as "fil" ends as "Unknown".
  for (char c : tag) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const std::vector<std::pair<std::string_view, std::string_view>> kNames = {
      {"ko", "Korean"},  {"en", "English"},   {"ja", "Japanese"},   {"zh", "Chinese"},
      {"de", "German"},  {"fr", "French"},    {"es", "Spanish"},    {"it", "Italian"},
      {"pt", "Portuguese"}, {"ru", "Russian"}, {"vi", "Vietnamese"}, {"th", "Thai"},
      {"id", "Indonesian"}, {"tr", "Turkish"}, {"ar", "Arabic"},     {"nl", "Dutch"},
  };
  for (const auto& [c, name] : kNames)
    if (code == c) return std::string(name);
  return "Unknown";
}
