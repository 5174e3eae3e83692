#pragma once

#include <string>
#include <string_view>

// The ways a player reaches customer support outside the game: a prepared mail, or the
// support portal's search page with the player's and the device's particulars. Both hand a
// finished address to the platform's opener and return at once.
class CustomerSupport {
 public:
  // The text escaped for an address: every byte but letters, digits and "-_.~" as %XX
  // (upper-case hexadecimal, UTF-8 bytes one by one); a space as "%20", never "+".
  static std::string EscapeURL(std::string_view text);

  // "mailto:" + the support address + "?subject=" + escaped "<app name> contact" + "&body=" +
  // the escaped body with the account number, the app version and the device's model and
  // operating system.
  static std::string MailLink(int uid);
  // The portal's search page ("<portal origin>/portals/finder") with its query of keys, app,
  // device and player particulars, each value escaped. Empty (with an error line) when the
  // portal setting is not a secure origin ("https://host"): the query carries the portal's keys.
  static std::string PortalAddress(int userId, std::string_view userName);
  // The same address as it may be written to a log: the keys and the device identifier masked.
  static std::string PortalAddressForLog(int userId, std::string_view userName);

  static void SendCSMail(int uid);
  static void SendCSVia(int userId, std::string_view userName);

  // The system language's name as a phone reports it ("Korean", "English", …; "Unknown").
  static std::string SystemLanguageName();
};
