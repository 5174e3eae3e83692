/*
 * Exercises the store on both backends through lambdas that Write and Read run with a
 * StoreSession. Results come back through captured variables, and success or failure through the
 * returned StoreStatus. The tests cover durability, batching of concurrent writes, isolation of a
 * failing write, session succession and bans, the pool of read connections and the numbering of
 * balance documents. Each test starts from a new database that SetUp opens.
 */
#include "server/store/store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/store/migrations.h"
#include "tests/server/support/server_test_support.h"

using namespace server;
using velmora::test::Backend;
using velmora::test::TestDatabase;

namespace {

class StoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<TestDatabase>(GetParam());
    VELMORA_REQUIRE_DB(*db_);
    store_ = Open();
    ASSERT_TRUE(store_);
  }
  // Reports the store's own error text when opening fails but still returns the null pointer, so
  // callers assert on the result before using it.
  std::unique_ptr<Store> Open(int maxBatch = 512) {
    StoreOptions o;
    o.url = db_->url();
    o.maxBatch = maxBatch;
    std::string error;
    auto s = Store::Open(o, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }
  std::unique_ptr<TestDatabase> db_;
  // Declared after db_ so that it is destroyed first: its connections are closed before the
  // temporary directory or schema is removed.
  std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, OpeningAgainKeepsDataAndSchema) {
  ASSERT_TRUE(store_->Write([](StoreSession& s) {
    s.PutRecords(7, {{"user", "{\"a\":1}"}}, 100);
  }));
  // The old store must be gone before the new one opens. Assigning directly would open the second
  // while the first still held its connections, and the test would not show that the data outlives
  // the store.
  store_.reset();
  store_ = Open();
  ASSERT_TRUE(store_);
  std::vector<RecordRow> rows;
  int64_t version = 0;
  ASSERT_TRUE(store_->Read([&](StoreSession& s) {
    rows = s.Records(7);
    version = s.Run("SELECT MAX(version) FROM schema_version").rows.at(0).Int(0);
  }));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].data, "{\"a\":1}");
  // The highest recorded migration is still the latest one, so the second opening left the schema
  // at the version the code expects.
  EXPECT_EQ(version, LatestSchemaVersion());
}

TEST_P(StoreTest, ValuesTravelOnlyAsParameters) {
  // Quotes, a placeholder sign and SQL in the data arrive as text, unchanged.
  const std::string nasty = "x'); DROP TABLE saves; -- $1 ?2 \"é\"";
  ASSERT_TRUE(store_->Write([&](StoreSession& s) { s.PutRecords(1, {{"time", nasty}}, 1); }));
  std::vector<RecordRow> rows;
  ASSERT_TRUE(store_->Read([&](StoreSession& s) { rows = s.Records(1); }));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].category, "time");
  EXPECT_EQ(rows[0].data, nasty);
  // A category names a column only through the fixed list.
  EXPECT_FALSE(store_->Write([&](StoreSession& s) { s.PutRecords(1, {{nasty, "{}"}}, 1); }).ok);
}

TEST_P(StoreTest, AFailingStatementReportsOneLineWithoutTheRowsValues) {
  const std::string key = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  ASSERT_TRUE(store_->Write([&](StoreSession& s) { s.CreateAccount("guest", key, 1); }));
  // Repeats the platform and key of the account above, which breaks their uniqueness. Postgres
  // describes such a conflict in a second DETAIL line that quotes the key, hence the checks for a
  // newline and for the key itself.
  StoreStatus st = store_->Write([&](StoreSession& s) {
    s.Run("INSERT INTO accounts (platform, auth_key, created_at) VALUES ($1, $2, 2)",
          {std::string("guest"), key});
  });
  ASSERT_FALSE(st.ok);
  EXPECT_EQ(st.error.find('\n'), std::string::npos) << st.error;
  EXPECT_EQ(st.error.find(key), std::string::npos) << "a hashed key in: " << st.error;
  // A NUL fails the statement rather than reach the database cut short (or, on SQLite, kept).
  std::vector<RecordRow> rows;
  StoreStatus nul = store_->Write([&](StoreSession& s) {
    // The explicit length of 3 matters: built from the literal alone, the string would stop at the
    // NUL and hold just "a".
    s.PutRecords(1, {{"time", std::string("a\0b", 3)}}, 1);
  });
  ASSERT_TRUE(store_->Read([&](StoreSession& s) { rows = s.Records(1); }));
  if (nul.ok) {
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].data, std::string("a\0b", 3));
  } else {
    EXPECT_TRUE(rows.empty());
  }
}

TEST_P(StoreTest, ASaveReplacesTheRecordsItCarriesAndKeepsTheOthers) {
  ASSERT_TRUE(store_->Write([](StoreSession& s) {
    s.PutRecords(3, {{"user", "u1"}, {"unit_card", "c1"}, {"time", "t1"}}, 1);
  }));
  ASSERT_TRUE(store_->Write([](StoreSession& s) { s.PutRecords(3, {{"time", "t2"}}, 2); }));
  std::vector<RecordRow> rows;
  ASSERT_TRUE(store_->Read([&](StoreSession& s) { rows = s.Records(3); }));
  ASSERT_EQ(rows.size(), 3u);
  // The checks by index also pin the order of the rows: user, unit_card, time, unchanged by the
  // second save having touched time last.
  EXPECT_EQ(rows[0].data, "u1");
  EXPECT_EQ(rows[1].data, "c1");
  EXPECT_EQ(rows[2].data, "t2");
}

// 64 threads make 10 writes each, 640 in all. Write returns only once its outcome is known, so
// each thread has one write pending at a time and sharing can come only from different threads.
TEST_P(StoreTest, WritesArrivingTogetherShareTransactions) {
  constexpr int kThreads = 64;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        StoreStatus st = store_->Write([&](StoreSession& s) {
          // Each thread writes under its own uid, so the threads never replace each other's
          // records.
          s.PutRecords(t, {{"user", std::to_string(i)}}, i);
        });
        if (!st) ++failures;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
  Store::Stats st = store_->stats();
  EXPECT_EQ(st.writes, uint64_t{kThreads * 10});
  // How many writes land in one transaction depends on timing, so the test asks only for fewer
  // than 640 transactions, not for a given batch size.
  EXPECT_LT(st.transactions, st.writes) << "no write shared a transaction";
  for (int t = 0; t < kThreads; ++t) {
    std::vector<RecordRow> rows;
    ASSERT_TRUE(store_->Read([&](StoreSession& s) { rows = s.Records(t); }));
    ASSERT_EQ(rows.size(), 1u);
    // A thread starts write i + 1 only after write i has returned, so the last value, 9, must be
    // the one that stays.
    EXPECT_EQ(rows[0].data, "9");
  }
}

TEST_P(StoreTest, AFailingWriteDoesNotTakeItsBatchDown) {
  ASSERT_TRUE(store_->Write([](StoreSession& s) { s.CreateAccount("guest", "taken", 1); }));
  // Hold the committer with a slow first write so the others queue up behind it and are
  // committed as one batch; one of them breaks the unique identity.
  std::thread blocker([&] {
    store_->Write(
        [](StoreSession&) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
  });
  // Gives the slow write time to reach the committer. It sleeps for 200 ms, so about 150 ms remain
  // for the twenty writes to queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<std::thread> threads;
  // Starts at -1 so that a write that never reported differs from both failure and success.
  // Elements are int because the threads set them concurrently: neighbours in a vector<bool> share
  // storage and would race.
  std::vector<int> ok(20, -1);
  for (int i = 0; i < 20; ++i)
    threads.emplace_back([&, i] {
      StoreStatus st = store_->Write([i](StoreSession& s) {
        // Inserts the identity taken above with a plain statement, so the database itself raises
        // the error inside the shared batch.
        if (i == 7)
          s.Run(
              "INSERT INTO accounts (platform, auth_key, created_at) VALUES ('guest', 'taken', 2)");
        else
          s.CreateAccount("guest", "k" + std::to_string(i), 2);
      });
      ok[i] = st.ok ? 1 : 0;
    });
  for (auto& th : threads) th.join();
  blocker.join();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ok[i], i == 7 ? 0 : 1) << "write " << i;
  int64_t accounts = 0;
  ASSERT_TRUE(store_->Read([&](StoreSession& s) { accounts = s.AccountCount(); }));
  // The account made before the batch plus the 19 writes that succeeded.
  EXPECT_EQ(accounts, 20);
}

// Read hands out the same session type as Write, so PutRecords compiles here and the refusal has
// to come when it runs, as a failed status with a message.
TEST_P(StoreTest, ReadsCannotWrite) {
  StoreStatus st = store_->Read([](StoreSession& s) { s.PutRecords(1, {{"user", "{}"}}, 1); });
  EXPECT_FALSE(st.ok);
  EXPECT_FALSE(st.error.empty());
}

TEST_P(StoreTest, SessionsFollowTheLatestSignIn) {
  std::optional<int> uid;
  ASSERT_TRUE(store_->Write([&](StoreSession& s) {
    uid = s.CreateAccount("guest", "dev", 10);
    s.StartSession(*uid, "first", "device", 10, 0, 3);
  }));
  ASSERT_TRUE(
      store_->Write([&](StoreSession& s) { s.StartSession(*uid, "second", "device", 20, 0, 3); }));
  std::optional<SessionRow> first, second, unknown;
  ASSERT_TRUE(store_->Read([&](StoreSession& s) {
    first = s.FindSession("first");
    second = s.FindSession("second");
    unknown = s.FindSession("nope");
  }));
  ASSERT_TRUE(first && second);
  // A superseded token is still found but marked as not current, which keeps it apart from a token
  // that was never issued.
  EXPECT_FALSE(first->current);
  EXPECT_TRUE(second->current);
  EXPECT_EQ(first->uid, *uid);
  EXPECT_FALSE(unknown);
  ASSERT_TRUE(store_->Write([&](StoreSession& s) {
    // A stale token makes the save return false without failing the transaction, so the next save
    // in the same lambda still goes through.
    EXPECT_FALSE(s.PutRecordsIfCurrent(*uid, "first", {{"user", "stale"}}, 30));
    EXPECT_TRUE(s.PutRecordsIfCurrent(*uid, "second", {{"user", "fresh"}}, 30));
  }));
  ASSERT_TRUE(
      store_->Read([&](StoreSession& s) { EXPECT_EQ(s.Records(*uid).at(0).data, "fresh"); }));
  // A ban withdraws every session.
  ASSERT_TRUE(store_->Write([&](StoreSession& s) { EXPECT_TRUE(s.SetBanned(*uid, true)); }));
  ASSERT_TRUE(store_->Read([&](StoreSession& s) {
    EXPECT_FALSE(s.FindSession("second"));
    // The device was recorded by StartSession, so banning the account reaches it too.
    EXPECT_TRUE(s.DeviceBanned("device"));
  }));
  ASSERT_TRUE(store_->Write([&](StoreSession& s) {
    EXPECT_FALSE(s.PutRecordsIfCurrent(*uid, "second", {{"user", "banned"}}, 40));
  }));
}

TEST_P(StoreTest, SupersededSessionsAreBoundedAndPruned) {
  std::optional<int> uid, other;
  ASSERT_TRUE(store_->Write([&](StoreSession& s) {
    uid = s.CreateAccount("guest", "dev", 10);
    other = s.CreateAccount("guest", "other", 10);
    s.StartSession(*other, "other-token", "", 5, 0, 3);
  }));
  // Ten sign-ins keep the current token and the three before it.
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(store_->Write([&](StoreSession& s) {
      // Tokens t0 to t9 start at times 100 to 109. With three superseded tokens kept, t9 is
      // current, t6 to t8 remain and t5 and older are gone: four sessions.
      s.StartSession(*uid, "t" + std::to_string(i), "", 100 + i, 0, 3);
    }));
  ASSERT_TRUE(store_->Read([&](StoreSession& s) {
    EXPECT_EQ(s.SessionCount(*uid), 4);
    EXPECT_FALSE(s.FindSession("t5"));
    // ASSERT leaves just the lambda, which is enough to keep the next line from dereferencing an
    // empty result.
    ASSERT_TRUE(s.FindSession("t6"));
    EXPECT_FALSE(s.FindSession("t6")->current);
    EXPECT_TRUE(s.FindSession("t9")->current);
  }));
  // Pruning forgets superseded tokens older than the cut, never a current one however old.
  int64_t pruned = 0;
  // With the cut at 108, t6 (106) and t7 (107) go. t8 stays because 108 is not older than the cut,
  // and t9 because it is current. The other account's token dates from 5 but is current, so it
  // stays as well.
  ASSERT_TRUE(store_->Write([&](StoreSession& s) { pruned = s.PruneSessions(108); }));
  EXPECT_EQ(pruned, 2);
  ASSERT_TRUE(store_->Read([&](StoreSession& s) {
    EXPECT_EQ(s.SessionCount(*uid), 2);
    EXPECT_TRUE(s.FindSession("other-token")) << "a current token older than the cut";
  }));
}

TEST_P(StoreTest, IdleReadConnectionsAreClosed) {
  // Hold several reads at once so the pool opens several connections.
  std::atomic<int> inside{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 6; ++i)
    readers.emplace_back([&] {
      store_->Read([&](StoreSession& s) {
        // Works as a barrier: no reader leaves until all six are inside, so six connections are in
        // use at the same moment. A store that ran reads one at a time would hang here.
        ++inside;
        while (inside.load() < 6) std::this_thread::yield();
        s.AccountCount();
      });
    });
  for (auto& t : readers) t.join();
  EXPECT_EQ(store_->idleReaders(), 6u);
  store_->CloseIdleReaders(std::chrono::seconds(60));
  EXPECT_EQ(store_->idleReaders(), 6u) << "not idle for long enough";
  store_->CloseIdleReaders(std::chrono::seconds(0));
  EXPECT_EQ(store_->idleReaders(), 0u);
  ASSERT_TRUE(store_->Read([](StoreSession& s) { s.AccountCount(); })) << "and reads go on";
}

TEST_P(StoreTest, BalanceDocumentsAreNumberedInOrder) {
  ASSERT_TRUE(store_->Write([](StoreSession& s) { s.PublishFirstBalance("one", 1); }));
  // The write succeeds but changes nothing, since a first document exists. "again" takes no
  // number, so the next published document is 2 and not 3.
  ASSERT_TRUE(store_->Write([](StoreSession& s) { s.PublishFirstBalance("again", 2); }));
  std::optional<int> next;
  ASSERT_TRUE(store_->Write([&](StoreSession& s) { next = s.PublishBalance("two", 3); }));
  EXPECT_EQ(next, 2);
  ASSERT_TRUE(store_->Read([](StoreSession& s) {
    EXPECT_EQ(s.CurrentBalanceVersion(), 2);
    EXPECT_EQ(s.BalanceDocument(1), "one");
    EXPECT_EQ(s.BalanceDocument(2), "two");
    EXPECT_FALSE(s.BalanceDocument(3));
  }));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         velmora::test::BackendName);

}  // namespace
