/*
 * Runs the real server binary as a child process and checks it from outside, once for each store
 * backend. Start() and Admin() both take their store arguments from the fixture's TestDatabase, so
 * an admin command, which is a separate process, changes the same data that the running server
 * answers from. Effects are then read back through HTTP answers, exit codes and printed text.
 * Within a test the steps build on each other: versions, settings and accounts made by one step
 * are still there for the next.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "tests/server/support/server_process.h"
#include "tests/server/support/server_test_support.h"
#include "tests/server/support/test_client.h"
#include "tests/support/program_run.h"

using engine::json::FromJson;
using engine::json::ToJson;
using velmora::test::Backend;
using velmora::test::HttpReply;
using velmora::test::ServerProcess;
using velmora::test::TestClient;
using velmora::test::TestDatabase;

namespace {

using velmora::test::ProgramRun;
using velmora::test::Quote;
using velmora::test::ReadFile;

class ProgramTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<TestDatabase>(GetParam());
    VELMORA_REQUIRE_DB(*db_);
  }
  // Gives exactly two elements, a flag and its value; Admin() relies on that when it quotes the
  // second and leaves the first bare.
  std::vector<std::string> StoreArgs() const {
    if (GetParam() == Backend::Sqlite) return {"--data-dir", db_->dataDir()};
    return {"--db", db_->dbUrl()};
  }
  std::string Path(const std::string& name) const { return (db_->temp().path() / name).string(); }

  std::unique_ptr<ServerProcess> Start() {
    std::vector<std::string> args = StoreArgs();
    args.push_back("--assets");
    args.push_back(velmora::test::AssetsDir());
    auto p = std::make_unique<ServerProcess>(VELMORA_SERVER_BIN, args, Path("server.log"));
    // A port of 0 means no address was announced. ASSERT cannot be used in a function that returns
    // a value, so callers check the port again before they build a URL from it.
    EXPECT_GT(p->port(), 0) << "the server did not start:\n" << ReadFile(Path("server.log"));
    return p;
  }

  ProgramRun Program(const std::string& args) {
    return velmora::test::RunProgram(std::string(VELMORA_SERVER_BIN) + " " + args,
                                     db_->temp().path());
  }
  // The command line is passed as one string, so the store's value has to be quoted: a Postgres
  // URL carries `?` or `&` before its search path option.
  ProgramRun Admin(const std::string& command) {
    std::vector<std::string> s = StoreArgs();
    return Program("admin " + s[0] + " " + Quote(s[1]) + " " + command);
  }

  // Outlives the servers, which are locals of the test bodies: they are stopped and reaped before
  // the data directory or schema under them goes away.
  std::unique_ptr<TestDatabase> db_;
};

// Asks for the version over HTTP as a client on `device` would. An answer without data gives a
// default VersionInfo, so the caller's own comparison decides.
VersionInfo Version(TestClient& c, int v, const std::string& device) {
  InfoRequest r;
  r.v = v;
  r.d = device;
  VersionInfoResponse out;
  EXPECT_TRUE(FromJson(c.Post("version", ToJson(r)).body, out).ok());
  return out.data.value_or(VersionInfo{});
}

TEST_P(ProgramTest, ASaveAnsweredBeforeAKillSurvivesIt) {
  UserData user;
  TimeData time = velmora::test::SampleTime();
  int uid = 0;
  {
    auto server = Start();
    ASSERT_GT(server->port(), 0);
    TestClient c("http://127.0.0.1:" + std::to_string(server->port()));
    AuthLoginInfo me = velmora::test::GuestSignIn(c, "phone-1");
    uid = me.uid;
    user = velmora::test::SampleUser(uid);
    // Each round changes one field in both records. After the loop user.wave and time.winC are
    // both 20, so the comparison after the restart accepts only the twentieth save, not an earlier
    // one.
    for (int i = 1; i <= 20; ++i) {
      user.wave = i;
      time.winC = i;
      SaveDataListRequest req(uid, {SaveUserRequest(uid, user), SaveTimeRequest(uid, time)});
      HttpReply r = c.Post("users/data/save", ToJson(req), me.token.str());
      ASSERT_EQ(r.status, 200) << r.body;
    }
    // No goodbye: the last answer has to be enough.
    int status = server->Kill(SIGKILL);
    // Proves that the process was ended by this signal and had not already exited by itself with a
    // chance to flush.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  // Same store arguments, new process: whatever it knows of the save must come from the store. It
  // also gets a new port, so the client is made anew.
  auto again = Start();
  ASSERT_GT(again->port(), 0);
  TestClient c("http://127.0.0.1:" + std::to_string(again->port()));
  AuthLoginInfo me = velmora::test::GuestSignIn(c, "phone-1");
  ASSERT_EQ(me.uid, uid);
  LobbyInfoResponse lobby;
  ASSERT_TRUE(
      FromJson(c.Post("users/lobby", ToJson(RequestBase(uid)), me.token.str()).body, lobby).ok());
  ASSERT_TRUE(lobby.data && lobby.data->UserData && lobby.data->UserData->user &&
              lobby.data->UserData->time);
  // Comparing the JSON text covers all serialized fields at once.
  EXPECT_EQ(ToJson(*lobby.data->UserData->user), ToJson(user));
  EXPECT_EQ(ToJson(*lobby.data->UserData->time), ToJson(time));
}

TEST_P(ProgramTest, AdminCommandsReachARunningServer) {
  auto server = Start();
  ASSERT_GT(server->port(), 0);
  TestClient c("http://127.0.0.1:" + std::to_string(server->port()));
  AuthLoginInfo me = velmora::test::GuestSignIn(c, "phone-1");

  {
    std::ofstream bad(Path("bad.json"));
    bad << R"({"Common":[{"id":1}]})";
  }
  ProgramRun r = Admin("publish " + Quote(Path("bad.json")));
  EXPECT_EQ(r.exit, 1) << r.err;
  EXPECT_NE(r.err.find("  - "), std::string::npos) << "the problems are listed:\n" << r.err;
  // The refused document used up no number: the version is still 1, and the good document
  // published next becomes 2.
  EXPECT_EQ(Version(c, 10203, "phone-1").spec_version, 1);
  r = Admin("publish " + Quote(velmora::test::DefaultBalancePath()));
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.out.find("spec version 2"), std::string::npos) << r.out;
  EXPECT_EQ(Version(c, 10203, "phone-1").spec_version, 2);

  // The steps run in order on one server and each setting stays until another step changes it. App
  // version 10203 is below a minimum of 20000, which gives status 1, and above 10000, which gives
  // 0 again.
  struct Step {
    const char* command;
    int status;  // of a version check by app version 10203 on phone-1
  } steps[] = {
      {"maintenance on", 3},
      {"maintenance off", 0},
      {"min-version 20000", 1},
      {"min-version 10000", 0},
      {"not-from-store mark 10203", 6},
      {"not-from-store unmark 10203", 0},
  };
  for (const Step& s : steps) {
    r = Admin(s.command);
    EXPECT_EQ(r.exit, 0) << s.command << ": " << r.err;
    // There is no restart or wait between the command and this check, so the server has to see the
    // change on its very next request.
    EXPECT_EQ(Version(c, 10203, "phone-1").status, s.status) << s.command;
  }
  EXPECT_EQ(Admin("latest-version 10300").exit, 0);
  EXPECT_EQ(Version(c, 10203, "phone-1").app_version, 10300);

  EXPECT_EQ(Admin("config set event on --filter KR --type bool").exit, 0);
  ConfigResponse config;
  ASSERT_TRUE(FromJson(c.Post("config", "{}").body, config).ok());
  ASSERT_TRUE(config.data && config.data->config.size() == 1);
  EXPECT_EQ(config.data->config[0].type, "bool");
  r = Admin("config list");
  EXPECT_NE(r.out.find("event\ton\tKR\tbool"), std::string::npos) << r.out;
  EXPECT_EQ(Admin("config unset event").exit, 0);
  // The first unset removed the entry; a second finds nothing to remove and says so with exit code
  // 1.
  EXPECT_EQ(Admin("config unset event").exit, 1);

  std::string uid = std::to_string(me.uid);
  r = Admin("mail " + uid + " --title " + Quote("환영합니다") +
            " --reward-type JEWEL --reward-count 30");
  EXPECT_EQ(r.exit, 0) << r.err;
  PostBoxResponse box;
  ASSERT_TRUE(
      FromJson(c.Post("postbox/list", ToJson(PostBoxRequest(me.uid, "KR")), me.token.str()).body,
               box)
          .ok());
  ASSERT_TRUE(box.data && box.data->list.size() == 1);
  EXPECT_EQ(box.data->list[0].title, "환영합니다");
  // Only one account exists here, so mail to this uid has no receiver and the command fails.
  EXPECT_EQ(Admin("mail 99999 --title x --reward-type JEWEL --reward-count 1").exit, 1);

  EXPECT_EQ(Admin("ban " + uid).exit, 0);
  EXPECT_EQ(Version(c, 10203, "phone-1").status, 5);
  // The token was issued before the ban, so this shows that a ban also ends sessions already open.
  EXPECT_EQ(c.Post("users/lobby", ToJson(RequestBase(me.uid)), me.token.str()).status, 401);
  EXPECT_EQ(Admin("unban " + uid).exit, 0);
  EXPECT_EQ(Version(c, 10203, "phone-1").status, 0);

  r = Admin("status");
  EXPECT_EQ(r.exit, 0);
  EXPECT_NE(r.out.find("spec version    2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("latest version  10300"), std::string::npos) << r.out;
}

// Exit code 2 marks a command that could not be understood or started, as opposed to 1 for one
// that ran and was refused. A missing file to publish counts as the former, a file with bad
// content as the latter.
TEST_P(ProgramTest, BadUsageIsRefused) {
  EXPECT_EQ(Program("--listen nonsense").exit, 2);
  EXPECT_EQ(Program("--tls-cert only.pem").exit, 2);
  EXPECT_EQ(Admin("ban").exit, 2);
  EXPECT_EQ(Admin("maintenance maybe").exit, 2);
  EXPECT_EQ(Admin("publish " + Quote(Path("missing.json"))).exit, 2);
  ProgramRun help = Program("admin --help");
  EXPECT_EQ(help.exit, 0);
  EXPECT_NE(help.out.find("publish"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, ProgramTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         velmora::test::BackendName);

}  // namespace
