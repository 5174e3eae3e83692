/*
 * Checks the rules of accounts, versions, rankings, logs, mail and balance data by calling the
 * services of a ServerCore directly, with no HTTP in between. The fixture opens a Store on a
 * SQLite test database and builds the core on top of it, with a clock that reads now_, so tests
 * let minutes or weeks pass by adding seconds. A player is made by signing in a device and
 * exchanging the token for a Caller, which the player-facing calls then take as the one who asks.
 * Refusals come back as a verdict, a code and a message, and some are also counted by reason.
 * Calendar numbers, tokens and nickname rules are tested without a store.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "server/core/calendar.h"
#include "server/core/server_core.h"
#include "server/core/session_token.h"
#include "server/store/store.h"
#include "tests/server/support/server_test_support.h"

using namespace server;
using velmora::test::Backend;
using velmora::test::TestDatabase;

namespace {

using velmora::test::ReadFile;

constexpr int64_t kMarch14 = 1773446400;  // 2026-03-14 00:00:00 UTC, a Saturday

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreOptions so;
    so.url = db_.url();
    std::string error;
    store_ = Store::Open(so, &error);
    ASSERT_TRUE(store_) << error;
    CoreOptions co;
    // The clock is read through now_ at each call, so a change to now_ in a test takes effect at
    // once without rebuilding the core.
    co.now = [this] { return now_.load(); };
    co.trustedPlatforms = {"gamecenter"};
    // Three is fewer than the four players of the weekly test, so that the cut of the list can be
    // seen.
    co.rankingListSize = 3;
    core_ = std::make_unique<ServerCore>(*store_, co);
  }

  // A guest is known by device alone, so the same device gives the same account again. A failed
  // sign-in is reported but does not stop the test, and the value is returned regardless.
  AuthLoginInfo SignIn(const std::string& device, const std::string& platform = "guest",
                       const std::string& authId = "") {
    AuthLoginRequest req(authId, platform);
    req.d = device;
    Result<AuthLoginInfo> r = core_->accounts().SignIn(req);
    EXPECT_TRUE(r.ok()) << r.outcome.msg;
    return r.value;
  }
  // Goes through the token as a real call would, so it fails for a banned account or a token that
  // a later sign-in has replaced.
  Caller CallerOf(const AuthLoginInfo& info) {
    Result<Caller> c = core_->accounts().Authenticate(info.token.str());
    EXPECT_TRUE(c.ok()) << c.outcome.msg;
    return c.value;
  }
  Caller NewPlayer(const std::string& device, const std::string& nickname = "") {
    Caller c = CallerOf(SignIn(device));
    if (!nickname.empty()) {
      EXPECT_TRUE(core_->accounts().SetNickname(c, nickname).ok());
    }
    return c;
  }

  // The core works on the store, and the store on the database, so they are declared in this order
  // and destroyed in the reverse one.
  TestDatabase db_{Backend::Sqlite};
  std::unique_ptr<Store> store_;
  std::unique_ptr<ServerCore> core_;
  // Noon leaves twelve hours to the next day, so steps of seconds or a minute do not cross into
  // another ranking period by accident.
  std::atomic<int64_t> now_{kMarch14 + 12 * 3600};
};

// A week is written as year * 100 + week and a date as year * 10000 + month * 100 + day, both in
// UTC. Weeks start on Monday and belong to the year that holds their Thursday, so around New Year
// the two numbers can name different years.
TEST(Calendar, WeekAndDateNumbers) {
  struct Case {
    int64_t t;
    int week;
    int date;
  } cases[] = {
      {0, 197001, 19700101},                     // a Thursday: week 1 of 1970
      {kMarch14, 202611, 20260314},              // Saturday
      {kMarch14 + 2 * 86400, 202612, 20260316},  // the next Monday starts a week
      {kMarch14 + 2 * 86400 - 1, 202611, 20260315},
      {1609632000, 202053, 20210103},  // 2021-01-03 still belongs to 2020's week 53
      {1735516800, 202501, 20241230},  // 2024-12-30 already in 2025's week 1
      {1767225600, 202601, 20260101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeekNumber(c.t), c.week) << c.t;
    EXPECT_EQ(DateNumber(c.t), c.date) << c.t;
  }
}

TEST(Tokens, AreRandomAndOnlyTheirHashIsKept) {
  std::optional<std::string> a = MintToken(), b = MintToken();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 64u);
  EXPECT_NE(*a, *b);
  // The hash must be repeatable, so that a token sent by a client can be found by its hash. The
  // first argument goes into it as well, so one secret used as a token and as a device gives two
  // unrelated hashes.
  EXPECT_EQ(HashSecret("token", *a), HashSecret("token", *a));
  EXPECT_NE(HashSecret("token", *a), HashSecret("device", *a));
  EXPECT_EQ(BearerToken("Bearer abc"), "abc");
  // The scheme is matched without regard to case and blanks around the token are dropped. Another
  // scheme or a missing token gives an empty string.
  EXPECT_EQ(BearerToken("bearer  abc "), "abc");
  EXPECT_EQ(BearerToken("Basic abc"), "");
  EXPECT_EQ(BearerToken("Bearer "), "");
}

// Outer blanks are trimmed before the length is checked, and the length is counted in characters,
// not bytes: 12 Hangul syllables pass with 36 bytes while 13 Latin letters are refused.
TEST(Nicknames, Rules) {
  struct Case {
    const char* in;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"ab", "ab"},
      {"  Knight  ", "Knight"},
      {"용감한기사", "용감한기사"},
      {"a", nullptr},
      {"", nullptr},
      {"abcdefghijklm", nullptr},
      {"가나다라마바사아자차카타", "가나다라마바사아자차카타"},  // 12 characters, 36 bytes
      {"tab\there", nullptr},
      // Invisible characters and ones that turn the text around, so a name passes for another.
      {"Anna\u200B", nullptr},        // zero-width space
      {"An\u200Dna", nullptr},        // zero-width joiner
      {"\u202EannA", nullptr},        // right-to-left override
      {"An\u2066na\u2069", nullptr},  // isolates
      {"Anna\uFEFF", nullptr},        // byte-order mark
      {"An\u00ADna", nullptr},        // soft hyphen
      {"Anna\uFE0F", nullptr},        // variation selector
      {"\u3164\u3164", nullptr},      // Hangul filler
      {"An\u00A0na", nullptr},        // no-break space
      {"An\u3000na", nullptr},        // ideographic space
      {"Ann\U000E0061", nullptr},     // a tag character
      {"An\u0085na", nullptr},        // a C1 control
      {"An na", "An na"},             // the plain space stays allowed inside
      {"Zoë", "Zoë"},
  };
  for (const Case& c : cases) {
    std::string key, why;
    std::optional<std::string> got = AccountService::CheckNickname(c.in, &key, &why);
    if (c.stored) {
      EXPECT_EQ(got, c.stored) << c.in << ": " << why;
    } else {
      EXPECT_FALSE(got) << c.in;
    }
  }
}

TEST_F(CoreTest, GuestsAreKnownByDeviceOthersOnlyOnTrustedPlatforms) {
  AuthLoginInfo first = SignIn("phone-1");
  EXPECT_EQ(first.isNew, 1);
  AuthLoginInfo again = SignIn("phone-1");
  EXPECT_EQ(again.isNew, 0);
  EXPECT_EQ(again.uid, first.uid);
  // Each sign-in mints a new token, even for an account that is already known.
  EXPECT_NE(again.token, first.token);
  EXPECT_NE(SignIn("phone-2").uid, first.uid);

  AuthLoginRequest noDevice("", "guest");
  EXPECT_EQ(core_->accounts().SignIn(noDevice).outcome.verdict, Verdict::BadRequest);
  // The device already has a guest account, but that does not help: a platform that is not on the
  // trusted list is refused outright.
  AuthLoginRequest untrusted("someone", "google");
  untrusted.d = "phone-1";
  EXPECT_EQ(core_->accounts().SignIn(untrusted).outcome.verdict, Verdict::Forbidden);

  // The platform name is matched without regard to case. On a trusted platform the account follows
  // the platform's id and not the device, so another phone with the same id reaches the same uid.
  AuthLoginInfo gc = SignIn("phone-9", "GameCenter", "G:1");
  EXPECT_EQ(gc.isNew, 1);
  EXPECT_EQ(SignIn("another-phone", "gamecenter", "G:1").uid, gc.uid);
}

TEST_F(CoreTest, BannedAccountsGetNoToken) {
  AuthLoginInfo info = SignIn("phone-1");
  ASSERT_TRUE(core_->accounts().SetBanned(info.uid, true).ok());
  // A ban takes effect on tokens already handed out, not only at the next sign-in.
  EXPECT_EQ(core_->accounts().Authenticate(info.token.str()).outcome.verdict, Verdict::NoSession);
  // Signing in while banned still succeeds as a call. The answer carries the ban flag and a null
  // token, so the game can tell the player why.
  AuthLoginInfo banned = SignIn("phone-1");
  EXPECT_EQ(banned.isBanned, 1);
  EXPECT_TRUE(banned.token.IsNull());
  EXPECT_EQ(core_->accounts().SetBanned(999, true).verdict, Verdict::NotFound);
  ASSERT_TRUE(core_->accounts().SetBanned(info.uid, false).ok());
  EXPECT_EQ(SignIn("phone-1").isBanned, 0);
}

TEST_F(CoreTest, NicknamesAreUnique) {
  Caller a = NewPlayer("a"), b = NewPlayer("b");
  EXPECT_TRUE(core_->accounts().SetNickname(a, "Knight").ok());
  // Names are compared without regard to case, so "knight" collides with "Knight". The owner is
  // left out of the comparison and may change the case of the name.
  EXPECT_EQ(core_->accounts().SetNickname(b, "knight").code, Code::NicknameTaken);
  EXPECT_TRUE(core_->accounts().SetNickname(a, "KNIGHT").ok()) << "one's own name, other case";
  EXPECT_EQ(core_->accounts().SetNickname(b, "x").code, Code::NicknameInvalid);
  EXPECT_EQ(SignIn("a").isNickname, 1);
}

// Several conditions can hold at once, and the first in this order decides: too old a version (1),
// maintenance (3), a banned device (5), a non-store version (6). For example, version 110 on the
// banned phone gives 5, although 110 alone would give 6.
TEST_F(CoreTest, VersionStatuses) {
  AuthLoginInfo bannedPlayer = SignIn("banned-phone");
  ASSERT_TRUE(core_->accounts().SetBanned(bannedPlayer.uid, true).ok());
  ASSERT_TRUE(core_->config().SetMinVersion(100).ok());
  ASSERT_TRUE(core_->config().SetLatestVersion(120).ok());
  ASSERT_TRUE(core_->config().SetNonStoreVersion(110, true).ok());
  struct Case {
    int v;
    const char* device;
    bool maintenance;
    int status;
  } cases[] = {
      {99, "phone", false, 1},
      {99, "phone", true, 1},  // an update comes first
      {100, "phone", true, 3},
      {100, "banned-phone", true, 3},
      {100, "banned-phone", false, 5},
      {110, "banned-phone", false, 5},
      {110, "phone", false, 6},
      {100, "phone", false, 0},
      {120, "", false, 0},
  };
  for (const Case& c : cases) {
    // The configuration is kept between cases, so maintenance is set for each one, off as well as
    // on.
    ASSERT_TRUE(core_->config().SetMaintenance(c.maintenance).ok());
    InfoRequest req;
    req.v = c.v;
    req.d = c.device;
    Result<VersionInfo> r = core_->config().CheckVersion(req);
    // A status that keeps the player out is still a successful call; the reason is in the value,
    // not in the outcome.
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value.status, c.status)
        << "v " << c.v << " device " << c.device << (c.maintenance ? " maintenance" : "");
    // The newest version is reported whatever version asks and whatever the status is.
    EXPECT_EQ(r.value.app_version, 120);
  }
}

TEST_F(CoreTest, WeeklyRankingKeepsTheBestScoreAndSharesRanksOnTies) {
  Caller a = NewPlayer("a", "Anna"), b = NewPlayer("b", "Bert"), c = NewPlayer("c", "Cleo"),
         d = NewPlayer("d", "Dora");
  // Sends a score under one shared key and returns the board as the sender sees it. The update
  // flag is set only when player info comes along.
  auto update = [&](const Caller& who, int score, std::optional<RankInfo> info = std::nullopt) {
    UpdateWeeklyRankingRequest r(who.uid);
    r.key = "wave";
    r.score = score;
    r.update = info ? 1 : 0;
    r.data = info;
    Result<WeeklyRankingInfo> res = core_->rankings().UpdateWeekly(who, r);
    EXPECT_TRUE(res.ok()) << res.outcome.msg;
    return res.value;
  };
  update(a, 50, RankInfo{7, 0.5f});
  now_ += 10;
  update(b, 80);
  now_ += 10;
  update(c, 80);
  now_ += 10;
  update(d, 10);
  WeeklyRankingInfo r = update(a, 30);  // lower: the best stays, the info too
  EXPECT_EQ(r.weekNumber, 202611);
  EXPECT_EQ(r.totalUserCount, 4);
  ASSERT_TRUE(r.myInfo);
  // The best scores are 80, 80, 50 and 10. The two at 80 share rank 1 and rank 2 is skipped, so
  // Anna is third; her later 30 did not replace her 50.
  EXPECT_EQ(r.myInfo->rank, 3);
  EXPECT_EQ(r.myInfo->score, 50);
  ASSERT_TRUE(r.myInfo->data);
  EXPECT_EQ(r.myInfo->data->lv, 7);
  ASSERT_EQ(r.rankings.size(), 3u) << "the list holds the top entries only";
  EXPECT_EQ(r.rankings[0].nickName, "Bert");
  EXPECT_EQ(r.rankings[0].rank, 1);
  EXPECT_EQ(r.rankings[1].nickName, "Cleo");
  EXPECT_EQ(r.rankings[1].rank, 1);
  EXPECT_EQ(r.rankings[2].rank, 3);

  const Caller& fresh = b;
  ASSERT_TRUE(core_->accounts().SetBanned(c.uid, true).ok());
  Result<WeeklyRankingInfo> s = core_->rankings().SearchWeekly(fresh, "wave");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.value.totalUserCount, 3) << "banned players are left out";
  EXPECT_EQ(s.value.myInfo->rank, 1);

  // Seven days on, the week number is 202612 and nobody has scored in it. Rank 0 means no entry
  // yet, but the player's own name is still filled in.
  now_ += 7 * 86400;  // next week: a fresh board
  s = core_->rankings().SearchWeekly(fresh, "wave");
  EXPECT_EQ(s.value.totalUserCount, 0);
  EXPECT_EQ(s.value.myInfo->rank, 0);
  EXPECT_EQ(s.value.myInfo->nickName, "Bert");

  UpdateWeeklyRankingRequest bad(fresh.uid);
  EXPECT_EQ(core_->rankings().UpdateWeekly(fresh, bad).outcome.code, Code::RankingKeyInvalid);
}

TEST_F(CoreTest, DailyRankingListsOnlyWhenAsked) {
  Caller a = NewPlayer("a", "Anna");
  UpdateDailyRankingRequest r(a.uid);
  r.key = "damage";
  // The score arrives with a fraction and is kept as a whole number, cut and not rounded: 1234.75
  // becomes 1234.
  r.score = 1234.75;
  r.listing = 0;
  Result<DailyRankingInfo> res = core_->rankings().UpdateDaily(a, r);
  ASSERT_TRUE(res.ok());
  // In daily answers the field weekNumber holds the date number.
  EXPECT_EQ(res.value.weekNumber, 20260314);
  EXPECT_EQ(res.value.myInfo->score, 1234);
  EXPECT_TRUE(res.value.rankings.empty());
  r.listing = 1;
  r.day = 20260314;  // today, as the game says it
  res = core_->rankings().UpdateDaily(a, r);
  EXPECT_EQ(res.value.weekNumber, 20260314);
  EXPECT_EQ(res.value.rankings.size(), 1u);
  EXPECT_EQ(core_->rankings().SearchDaily(a, "damage").value.totalUserCount, 1);
}

TEST_F(CoreTest, ScoresGoOnlyIntoTheCurrentPeriod) {
  Caller a = NewPlayer("a", "Anna");
  UpdateDailyRankingRequest daily(a.uid);
  daily.key = "damage";
  daily.score = 10;
  UpdateWeeklyRankingRequest weekly(a.uid);
  weekly.key = "stage";
  weekly.score = 10;
  // A period that has just ended is still accepted for a short while, so a game finished around
  // midnight keeps its score. At 00:02 on Monday, Sunday's date and last week's number pass; at
  // 00:10 they do not. Periods still to come are refused.
  struct Case {
    int64_t now;
    int day, week;
    bool taken;
  } cases[] = {
      {kMarch14 + 12 * 3600, 20260313, 202610, false},  // yesterday, last week
      {kMarch14 + 12 * 3600, 20260315, 202612, false},  // tomorrow, next week
      {kMarch14 + 12 * 3600, 19700101, 1, false},
      {kMarch14 + 12 * 3600, 20260314, 202611, true},
      {kMarch14 + 12 * 3600, 0, 0, true},                     // 0: the current one
      {kMarch14 + 2 * 86400 + 120, 20260315, 202611, true},   // Monday 00:02: just ended
      {kMarch14 + 2 * 86400 + 600, 20260315, 202611, false},  // 00:10: too late
  };
  for (const Case& c : cases) {
    now_ = c.now;
    daily.day = c.day;
    weekly.week = c.week;
    Result<DailyRankingInfo> d = core_->rankings().UpdateDaily(a, daily);
    Result<WeeklyRankingInfo> w = core_->rankings().UpdateWeekly(a, weekly);
    EXPECT_EQ(d.ok(), c.taken) << c.day << ": " << d.outcome.msg;
    EXPECT_EQ(w.ok(), c.taken) << c.week << ": " << w.outcome.msg;
    if (!c.taken) {
      EXPECT_EQ(d.outcome.verdict, Verdict::BadRequest);
      EXPECT_NE(d.outcome.msg.find("day"), std::string::npos) << d.outcome.msg;
      EXPECT_NE(w.outcome.msg.find("week"), std::string::npos) << w.outcome.msg;
    }
  }
}

TEST_F(CoreTest, APlayerScoresUnderOnlySoManyKeys) {
  Caller a = NewPlayer("a", "Anna");
  UpdateWeeklyRankingRequest r(a.uid);
  r.score = 1;
  // Fills the allowance with key-0 to key-19. The limit is on different keys, so a further key is
  // refused while new scores under a key already held go on being accepted.
  for (int i = 0; i < 20; ++i) {
    r.key = "key-" + std::to_string(i);
    ASSERT_TRUE(core_->rankings().UpdateWeekly(a, r).ok()) << i;
  }
  r.key = "one-more";
  Result<WeeklyRankingInfo> refused = core_->rankings().UpdateWeekly(a, r);
  EXPECT_EQ(refused.outcome.code, Code::RankingKeyInvalid);
  r.key = "key-3";
  r.score = 5;
  EXPECT_TRUE(core_->rankings().UpdateWeekly(a, r).ok()) << "a key it holds takes scores";
  EXPECT_EQ(core_->context().refusals().Of("ranking_keys"), 1u);
}

TEST_F(CoreTest, AnAddressCreatesOnlySoManyAccountsAMinute) {
  AuthLoginRequest req("", "guest");
  // Thirty new accounts use up what one address may create in a minute. Only creation counts:
  // device-3 signs in again from the same address although the allowance is spent.
  for (int i = 0; i < 30; ++i) {
    req.d = "device-" + std::to_string(i);
    ASSERT_TRUE(core_->accounts().SignIn(req, "203.0.113.7").ok()) << i;
  }
  req.d = "device-30";
  Result<AuthLoginInfo> refused = core_->accounts().SignIn(req, "203.0.113.7");
  EXPECT_EQ(refused.outcome.verdict, Verdict::TooMany);
  EXPECT_TRUE(core_->accounts().SignIn(req, "198.51.100.1").ok()) << "another address";
  req.d = "device-3";
  EXPECT_TRUE(core_->accounts().SignIn(req, "203.0.113.7").ok()) << "an account it has";
  now_ += 60;
  req.d = "device-31";
  EXPECT_TRUE(core_->accounts().SignIn(req, "203.0.113.7").ok()) << "the next minute";
  EXPECT_EQ(core_->context().refusals().Of("new_accounts_per_address"), 1u);
}

TEST_F(CoreTest, SessionsAndLogsStayBounded) {
  // Sign-ins keep an account's current token and the few before it (they answer 70000).
  std::vector<std::string> tokens;
  // The clock moves one second between sign-ins, so the tokens have different ages.
  for (int i = 0; i < 8; ++i, ++now_) tokens.push_back(SignIn("phone").token.str());
  int uid = CallerOf(SignIn("phone")).uid;
  int64_t kept = 0;
  ASSERT_TRUE(store_->Read([&](StoreSession& s) { kept = s.SessionCount(uid); }));
  // Nine sign-ins so far, and four sessions remain: the current one and the three before it. The
  // oldest token is therefore unknown by now, while tokens[7], replaced by the ninth sign-in, is
  // still recognised as superseded.
  EXPECT_EQ(kept, 4);
  EXPECT_EQ(core_->accounts().Authenticate(tokens[0]).outcome.verdict, Verdict::NoSession);
  EXPECT_EQ(core_->accounts().Authenticate(tokens[7]).outcome.verdict, Verdict::Superseded);
  // The schedule forgets superseded tokens past their days, never a current one.
  AuthLoginInfo latest = SignIn("phone");
  Caller current = CallerOf(latest);
  now_ += 31 * 86400;
  Result<int64_t> pruned = core_->accounts().PruneSessions();
  ASSERT_TRUE(pruned.ok());
  // The tenth sign-in again left three superseded tokens beside the current one. After 31 days
  // those three go, and the current token stays although it is just as old.
  EXPECT_EQ(pruned.value, 3);
  EXPECT_EQ(core_->accounts().Authenticate(tokens[7]).outcome.verdict, Verdict::NoSession);
  EXPECT_TRUE(core_->accounts().Authenticate(latest.token.str()).ok()) << "the current token";
  ASSERT_TRUE(store_->Read([&](StoreSession& s) { kept = s.SessionCount(current.uid); }));
  EXPECT_EQ(kept, 1);

  // logs/custom: so large a record, so many a minute.
  OpenPackLogRequest log(current.uid, OpenPackLog{});
  // The size is checked apart from the rate, and each refusal has its own answer and its own
  // counter.
  log.logs->cid = std::string(20000, 'x');
  EXPECT_EQ(core_->logs().Record(current, log).code, Code::LogInvalid);
  log.logs->cid = "pack-1";
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(core_->logs().Record(current, log).ok()) << i;
  EXPECT_EQ(core_->logs().Record(current, log).verdict, Verdict::TooMany);
  now_ += 60;
  EXPECT_TRUE(core_->logs().Record(current, log).ok());
  EXPECT_EQ(core_->context().refusals().Of("custom_log_size"), 1u);
  EXPECT_EQ(core_->context().refusals().Of("custom_logs_per_minute"), 1u);
}

TEST_F(CoreTest, MailsAreClaimedOnceAndExpire) {
  Caller a = NewPlayer("a"), b = NewPlayer("b");
  MailRow m;
  m.uid = a.uid;
  m.title = "Welcome";
  m.rewardType = "JEWEL";
  m.rewardCount = 100;
  // The second argument is the life of the mail in days: this one lasts one day, the next one
  // three.
  Result<int> first = core_->postBox().Send(m, 1);
  ASSERT_TRUE(first.ok());
  Result<int> second = core_->postBox().Send(m, 3);
  m.uid = 4242;
  EXPECT_EQ(core_->postBox().Send(m).outcome.verdict, Verdict::NotFound);

  Result<PostBoxInfo> list = core_->postBox().List(a);
  ASSERT_EQ(list.value.list.size(), 2u);
  EXPECT_EQ(list.value.list[0].post_id, second.value) << "newest first";
  EXPECT_EQ(list.value.list[1].expire_time, now_ + 86400);
  EXPECT_TRUE(core_->postBox().List(b).value.list.empty());

  // Another player's mail is answered as not found, the same as for a mail that does not exist.
  EXPECT_EQ(core_->postBox().Claim(b, first.value).outcome.code, Code::MailNotFound);
  Result<PostBoxReward> claim = core_->postBox().Claim(a, second.value);
  ASSERT_TRUE(claim.ok());
  EXPECT_EQ(claim.value.post_id, second.value);
  EXPECT_EQ(core_->postBox().Claim(a, second.value).outcome.code, Code::MailClaimed);
  // Two days later the first mail is past its one day. The second would still be in date but has
  // been claimed, so the list is empty for two different reasons.
  now_ += 2 * 86400;
  EXPECT_EQ(core_->postBox().Claim(a, first.value).outcome.code, Code::MailExpired);
  EXPECT_TRUE(core_->postBox().List(a).value.list.empty());
}

TEST_F(CoreTest, OnlyCheckedBalanceDocumentsArePublished) {
  std::string path = velmora::test::DefaultBalancePath();
  ASSERT_TRUE(core_->balance().PublishDefault(path).ok());
  // The default is published only when nothing has been published yet, so that a restart does not
  // pile up versions.
  ASSERT_TRUE(core_->balance().PublishDefault(path).ok()) << "a second start publishes nothing";
  // This document can be read but fails the checks, so its problems are listed. The next one is
  // not even complete JSON, which gives a single problem that says where reading stopped.
  Result<PublishResult> broken = core_->balance().Publish(R"({"Common":[]})");
  EXPECT_EQ(broken.outcome.verdict, Verdict::BadRequest);
  EXPECT_FALSE(broken.value.problems.empty());
  Result<PublishResult> unreadable = core_->balance().Publish("{\"Unit\": [");
  EXPECT_EQ(unreadable.outcome.verdict, Verdict::BadRequest);
  ASSERT_EQ(unreadable.value.problems.size(), 1u);
  EXPECT_NE(unreadable.value.problems[0].find("line"), std::string::npos);

  Result<PublishResult> good = core_->balance().Publish(ReadFile(path));
  ASSERT_TRUE(good.ok()) << good.outcome.msg;
  // The default took version 1. Neither the repeated default nor the two refused documents used up
  // a number, so this one is 2, and the version check passes it on to the game as spec_version.
  EXPECT_EQ(good.value.version, 2);
  EXPECT_EQ(core_->config().CheckVersion(InfoRequest{}).value.spec_version, 2);
  EXPECT_EQ(core_->balance().Document(3).outcome.verdict, Verdict::NotFound);
}

}  // namespace
