/*
 * Supplies what server tests share: log capture, process measurements, a throwaway database for
 * either backend, and sample records with a guest sign-in. A SQLite database is a file in a
 * temporary directory, while a Postgres one is a new schema in the database named by
 * VELMORA_TEST_PG_URL. Both vanish with their TestDatabase, so stores opened on it have to be
 * closed first.
 */
#include "tests/server/support/server_test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/json/json.h"
#include "game/online/request_records.h"
#include "server/core/server_log.h"
#include "server/store/postgres_connection.h"
#include "tests/server/support/test_client.h"

namespace velmora::test {

LogCapture::LogCapture() {
  // The sink is shared by the whole process and holds `this`, so the destructor must unset it. The
  // lock is needed because server threads may log while a test reads the lines.
  server::ServerLog::SetSink([this](server::LogLevel, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  server::ServerLog::SetSink(nullptr);
}

std::vector<std::string> LogCapture::lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

size_t ResidentBytes() {
  std::ifstream in("/proc/self/statm");
  size_t pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

int OpenDescriptors() {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // Kept apart from `ec` so that a link that cannot be read does not end the walk; its target is
    // then empty and it counts. Descriptors on the SQLite file and its side files are left out.
    std::error_code linkError;
    std::string target = std::filesystem::read_symlink(it->path(), linkError).string();
    if (target.find("velmora.db") == std::string::npos) ++n;
  }
  return n;
}

std::ostream& operator<<(std::ostream& os, Backend b) {
  return os << (b == Backend::Sqlite ? "Sqlite" : "Postgres");
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

std::string PostgresTestUrl() {
  const char* url = std::getenv("VELMORA_TEST_PG_URL");
  return url && *url ? url : "";
}

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
  if (backend == Backend::Sqlite) {
    url_ = (temp_.path() / "velmora.db").string();
    return;
  }
  std::string base = PostgresTestUrl();
  if (base.empty()) {
    // No URL is not a failure, just an unavailable backend. A URL that is set but does not work is
    // reported as a test failure below.
    available_ = false;
    return;
  }
  std::random_device rd;
  // Random names keep test runs that share one database apart.
  schema_ = "t_" + std::to_string(rd()) + "_" + std::to_string(rd());
  std::string error;
  auto c = server::PostgresConnection::Open(base, false, &error);
  if (!c || !c->ExecScript("CREATE SCHEMA " + schema_).ok) {
    ADD_FAILURE() << "cannot make a test schema: " << error;
    available_ = false;
    return;
  }
  // Puts the schema on the search path of each connection opened with this URL, so unqualified
  // table names resolve there. `%3D` is an encoded `=`; a base without a query gets
  // `?options=-csearch_path%3Dt_1_2` for schema t_1_2.
  url_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
         schema_;
}

TestDatabase::~TestDatabase() {
  // If creating the schema failed, its name is set but there is nothing to drop.
  if (schema_.empty() || !available_) return;
  std::string error;
  auto c = server::PostgresConnection::Open(PostgresTestUrl(), false, &error);
  if (c) c->ExecScript("DROP SCHEMA " + schema_ + " CASCADE");
}

std::string TestDatabase::dataDir() const {
  return backend_ == Backend::Sqlite ? temp_.str() : std::string();
}

std::string TestDatabase::dbUrl() const {
  return backend_ == Backend::Postgres ? url_ : std::string();
}

UserData SampleUser(int uid) {
  UserData u;
  u.uid = uid;
  // Above 4,294,967,296, so a value cut to 32 bits anywhere on the way comes back different.
  u.coin = 12'345'678'901;
  u.jewel = 4'321'000'000;
  u.wave = 77;
  u.lan = "KR";
  u.ct = "2026-03-14 09:26:53";
  u.nickName = "용감한기사";
  u.lv = 1;
  u.exp = 3;
  u.ver = 10203;
  u.crown = 12;
  u.trophy = -5;
  u.accGetJewel = 9'000'000'001;
  u.accUseJewel = 8'000'000'002;
  return u;
}

UnitCardData SampleUnitCard() {
  UnitCardData d;
  for (int t = 0; t < 10; ++t) {
    UnitCardTypeData type;
    type.type = 20001 + t;
    type.cardCount = 3 * t + 1;
    for (int g = 1; g <= 3; ++g) {
      UnitCardStatData s;
      s.index = g;
      s.level = 10 + g + t;
      // The remainders keep star within 1 to 5 and posIdx within 1 to 9. For t = 9 and g = 3 the
      // sum is 12, giving star 3, posIdx 4 and isUse true.
      s.star = 1 + (g + t) % 5;
      s.posIdx = (t + g) % 9 + 1;
      s.isUse = (t + g) % 3 == 0;
      type.list.push_back(s);
    }
    d.listOwnUnit.push_back(type);
  }
  return d;
}

TimeData SampleTime() {
  TimeData t;
  // The large values end in 1 to 17, each used once, so two swapped fields show up in a
  // comparison. The .25 further down has an exact binary form.
  t.nFCT = 63'900'000'001;
  t.latLogin = 63'900'000'002;
  t.latWeekIndex = 202611;
  t.dateNumber = 20260314;
  t.lastRWeek = 202610;
  t.accLogin = 9'000'000'003;
  t.attDay = 4;
  t.bAttR = true;
  t.nReviewT = 63'900'000'004;
  t.p1DT = 63'900'000'005;
  t.p2DT = 63'900'000'006;
  t.p3DT = 63'900'000'007;
  t.adFreeT = 63'900'000'008;
  t.partyBoostOn = false;
  t.partyBuyC = 3;
  t.partyAdC = 2;
  t.winC = 17;
  t.fastPlayT = 63'900'000'009;
  t.adJewelT = 63'900'000'010;
  t.adChestT = 63'900'000'011;
  t.timeRewardT = 63'900'000'012.25;
  t.legendPacks = {{1, 63'900'000'013}};
  t.legend2Packs = {{2, 63'900'000'014}, {3, 63'900'000'015}};
  t.vHistory = {10201, 10202, 10203};
  t.nHistory = {5};
  t.revengePack = TimePackage{4, 63'900'000'016};
  t.d1Pack = TimePackage{5, 63'900'000'017};
  return t;
}

std::string GuestSignInBody(const std::string& device) {
  AuthLoginRequest r("", "guest");
  r.d = device;
  return engine::json::ToJson(r);
}

// Signing in again with the same device gives the same uid, which tests use to find an account
// after a restart.
AuthLoginInfo GuestSignIn(TestClient& client, const std::string& device) {
  AuthLoginResponse a;
  EXPECT_TRUE(
      engine::json::FromJson(client.Post("auth/login", GuestSignInBody(device)).body, a).ok());
  return a.data.value_or(AuthLoginInfo{});
}

}  // namespace velmora::test
