#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/records/time_data.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/records/user_data.h"
#include "game/online/response_records.h"
#include "tests/support/fixtures.h"

namespace velmora::test {

class TestClient;

enum class Backend { Sqlite, Postgres };
std::ostream& operator<<(std::ostream& os, Backend b);
// For INSTANTIATE_TEST_SUITE_P names.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// The throw-away cluster's URL (scripts/pg-test-cluster.sh), empty when none runs.
std::string PostgresTestUrl();

// A database of its own for one test: a temporary folder with a SQLite file, or a fresh
// schema in the test cluster, dropped again at the end.
class TestDatabase {
 public:
  explicit TestDatabase(Backend backend);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // False for PostgreSQL when no cluster runs; the test should skip.
  bool available() const { return available_; }
  Backend backend() const { return backend_; }
  // The store URL: the SQLite file or the PostgreSQL URL of the schema.
  const std::string& url() const { return url_; }
  // For a server: its data folder (SQLite) or empty (PostgreSQL, use dbUrl()).
  std::string dataDir() const;
  std::string dbUrl() const;
  const TempDir& temp() const { return temp_; }

 private:
  Backend backend_;
  bool available_ = true;
  TempDir temp_;
  std::string url_;
  std::string schema_;
};

#define VELMORA_REQUIRE_DB(db)                                                         \
  do {                                                                                 \
    if (!(db).available())                                                             \
      GTEST_SKIP() << "VELMORA_TEST_PG_URL is not set: no PostgreSQL cluster to test " \
                      "against (scripts/pg-test-cluster.sh start)";                    \
  } while (0)

// Collects the server's log lines while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines();

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Under a sanitizer the allocator is the sanitizer's own: what memory is held and given back
// says nothing about the server's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedAllocator = true;
#else
inline constexpr bool kSanitizedAllocator = false;
#endif

// This process's resident memory and open descriptors (the in-process server's included; the
// descriptors of SQLite files are left out).
size_t ResidentBytes();
int OpenDescriptors();

// Records with every field away from its default, to catch a field that is lost on the way.
UserData SampleUser(int uid);
UnitCardData SampleUnitCard();
TimeData SampleTime();

// The body of a guest's sign-in from `device`.
std::string GuestSignInBody(const std::string& device);
// Signs in as a guest from `device`; what the answer says, empty (and the test failed) when it
// does not read as a sign-in answer.
AuthLoginInfo GuestSignIn(TestClient& client, const std::string& device);

}  // namespace velmora::test
