/*
 * Checks the links that customer support opens: a mail draft and a portal address, both filled
 * with account and device details. SetUp overrides the settings, reloads the string constants from
 * them and installs an observer that records opened addresses. Tests compare the built links in
 * full, then send them and look at what was opened and what was logged. TearDown undoes these
 * steps so that the overrides do not reach later tests.
 */
#include "game/app/customer_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/services/device_info.h"
#include "engine/services/platform_actions.h"
#include "game/app/string_const.h"
#include "tests/support/fixtures.h"

namespace {
using E = CustomerSupport;

class CustomerSupportTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Settings::Override("app_name", "Velmora");
    engine::Settings::Override("app_version", "1.2.3");
    engine::Settings::Override("cs_mail_address", "help@velmora.test");
    engine::Settings::Override("cs_portal_url", "https://portal.velmora.test");
    engine::Settings::Override("cs_portal_access_key", "0123456789abcdef");
    engine::Settings::Override("cs_portal_secret_key", "fedcba9876543210fedcba9876543210");
    engine::Settings::Override("cs_portal_brand_key", "vel");
    // Must follow the overrides: the constants take on changed settings when they are reloaded.
    StringConst::Reload();
    // The observer captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    engine::PlatformActions::SetOpenUrlObserver([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    engine::PlatformActions::SetOpenUrlObserver(nullptr);
    // Clearing comes before the reload; the other way round, the constants would be read from the
    // test values again.
    engine::Settings::ClearOverrides();
    StringConst::Reload();
    engine::DeviceInfo::ResetForTests();
    WorldTest::TearDown();
  }
  std::vector<std::string> opened;
};

TEST(EscapeURLTest, EscapesEverythingButUnreservedCharacters) {
  // A space becomes %20 rather than a plus, and hex digits are upper case. Text is escaped byte by
  // byte: each Hangul syllable is three bytes in UTF-8, so two of them give six escapes.
  const std::pair<const char*, const char*> cases[] = {
      {"Velmora contact", "Velmora%20contact"},
      {"a+b", "a%2Bb"},
      {"Tom & Jerry=1", "Tom%20%26%20Jerry%3D1"},
      {"line\nbreak", "line%0Abreak"},
      {"용사 1", "%EC%9A%A9%EC%82%AC%201"},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"/?#%", "%2F%3F%23%25"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(E::EscapeURL(in), out) << in;
}

TEST_F(CustomerSupportTest, TheMailLinkCarriesTheAccountAndTheDevice) {
  // The model and system differ between machines, so the expected link is built from what the
  // device reports, escaped in the same way.
  const std::string model = E::EscapeURL(engine::DeviceInfo::DeviceModel());
  const std::string os = E::EscapeURL(engine::DeviceInfo::OperatingSystem());
  // In the body, %0A is a line break and %20%3A%20 is a colon with spaces around it; the
  // underscores are unreserved and stay as they are.
  EXPECT_EQ(E::MailLink(123456),
            "mailto:help@velmora.test?subject=Velmora%20contact&body=Please%20fill%20in%20the%20content"
            "%20here.%0A%0A%0A%0A________UID%20%3A%20123456%0A%0AVER%20%3A%201.2.3%0A%0ADevice%20Model"
            "%20%3A%20" + model + "%0A%0ADevice%20OS%20%3A%20" + os + "%0A%0A________");
  E::SendCSMail(123456);
  // Comparing the whole list also proves that the link was opened once.
  EXPECT_EQ(opened, std::vector<std::string>{E::MailLink(123456)});
}

TEST_F(CustomerSupportTest, ThePortalAddressKeepsANicknameOneValue) {
  // Contains the two characters that separate query pairs, a space and Hangul, so each would show
  // up if it were left unescaped.
  const std::string nick = "A&B=C D 용사";
  // The version is sent as a number, 1.2.3 becoming 1203.
  const std::string expected =
      "https://portal.velmora.test/portals/finder?access_key=0123456789abcdef"
      "&secret_key=fedcba9876543210fedcba9876543210&brand_key1=vel&GameName=Velmora&Market=android"
      "&AppVersion=1203&deviceId=" + engine::DeviceInfo::DeviceUniqueIdentifier() +
      "&deviceModel=" + E::EscapeURL(engine::DeviceInfo::DeviceModel()) +
      "&systemLanguage=" + E::SystemLanguageName() +
      "&operatingSystem=" + E::EscapeURL(engine::DeviceInfo::OperatingSystem()) +
      "&userId=700123&userName=A%26B%3DC%20D%20%EC%9A%A9%EC%82%AC";
  EXPECT_EQ(E::PortalAddress(700123, nick), expected);

  // Twelve pairs in their order, whatever the nickname holds.
  std::string query = expected.substr(expected.find('?') + 1);
  // The keys are read back by splitting at each ampersand. Left unescaped, this nickname would add
  // a thirteenth key, "B".
  std::vector<std::string> keys;
  for (size_t at = 0; at <= query.size();) {
    size_t end = query.find('&', at);
    // The last pair has no ampersand after it, so it runs to the end of the query; `at` then
    // passes the size and the loop stops.
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(at, end - at);
    keys.push_back(pair.substr(0, pair.find('=')));
    at = end + 1;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"access_key", "secret_key", "brand_key1", "GameName", "Market",
                                            "AppVersion", "deviceId", "deviceModel", "systemLanguage",
                                            "operatingSystem", "userId", "userName"}));
}

TEST_F(CustomerSupportTest, TheLogNeverShowsThePortalKeysOrTheDeviceIdentifier) {
  E::SendCSVia(700123, "Mira");
  ASSERT_EQ(opened.size(), 1u);
  // The masking checked below applies to the log and must leave the opened address intact.
  EXPECT_NE(opened[0].find("secret_key=fedcba9876543210fedcba9876543210"), std::string::npos)
      << "the portal itself gets its keys";
  bool logged = false;
  for (const auto& line : log().Lines(engine::LogLevel::Info)) {
    // Other log lines are ignored, and `logged` makes the test fail if no line matches, as the
    // checks inside the loop would then never run.
    if (line.find("/portals/finder") == std::string::npos) continue;
    logged = true;
    // The text searched for is half of the secret key, so a key that is only partly masked fails
    // as well.
    EXPECT_EQ(line.find("fedcba9876543210"), std::string::npos) << line;
    EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
    EXPECT_EQ(line.find(engine::DeviceInfo::DeviceUniqueIdentifier()), std::string::npos) << line;
    // %2A is an escaped asterisk: the value appears as three asterisks, while harmless fields such
    // as the name stay readable.
    EXPECT_NE(line.find("secret_key=%2A%2A%2A"), std::string::npos) << line;
    EXPECT_NE(line.find("userName=Mira"), std::string::npos) << line;
  }
  EXPECT_TRUE(logged) << "without a window the address goes to the log";
}

TEST_F(CustomerSupportTest, APortalThatIsNotASecureOriginGetsNothing) {
  // In turn: a scheme other than https, a path with a query, a user part, no scheme, and no host.
  for (const char* origin : {"http://portal.velmora.test", "https://portal.velmora.test/path?x=1",
                             "https://user@evil.test", "portal.velmora.test", "https://"}) {
    SCOPED_TRACE(origin);
    engine::Settings::Override("cs_portal_url", origin);
    StringConst::Reload();
    // Cleared for each origin, so the error has to come from this one and not from the case
    // before.
    log().Clear();
    E::SendCSVia(1, "x");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log().ContainsError("not a secure origin"));
  }
  // A port and a single closing slash are accepted, and the slash is not doubled when the path is
  // added.
  engine::Settings::Override("cs_portal_url", "https://portal.velmora.test:8443/");
  StringConst::Reload();
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(E::PortalAddress(1, "x").rfind("https://portal.velmora.test:8443/portals/finder?", 0), 0u);
}

}  // namespace
