/*
 * Runs reads and writes against the database through connections that the engine's Connect
 * supplies. A read borrows a pooled connection and runs on the caller's thread. A write travels as
 * a Pending through queue_ to a committer, which runs it in a batch and passes the outcome through
 * done_ to the notifier thread, where its callback runs. Start must succeed before the store is
 * used, and Shutdown stops the stages in the order the writes pass through them.
 */
#include "server/store/store.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>

#include "server/store/migrations.h"
#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"

namespace server {

// Queued as a raw pointer: WriteThen gives up ownership when it queues one, and NotifyLoop takes
// it back and frees it after the callback.
struct Store::Pending {
  Work fn;
  Done done;
};

bool IsPostgresUrl(const std::string& url) {
  // rfind with position 0 can match only at the very start, so this is a prefix test; it is case
  // sensitive.
  return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

std::string SqliteFileIn(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "velmora.db").string();
}

std::unique_ptr<Store> Store::Open(const StoreOptions& options, std::string* error) {
  std::unique_ptr<Store> store;
  if (IsPostgresUrl(options.url))
    store = std::make_unique<PostgresStore>(options.url, options);
  else
    store = std::make_unique<SqliteStore>(options.url, options);
  if (!store->Start(error)) return nullptr;
  return store;
}

std::unique_ptr<Store> Store::OpenAt(const StoreLocation& where, StoreOptions options,
                                     std::string* error) {
  if (!where.dbUrl.empty()) {
    options.url = where.dbUrl;
  } else {
    if (where.dataDir.empty()) {
      if (error) *error = "give a data folder or a database URL";
      return nullptr;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(where.dataDir, ec);
    if (ec) {
      if (error) *error = "cannot create " + where.dataDir + ": " + ec.message();
      return nullptr;
    }
    options.url = SqliteFileIn(where.dataDir);
  }
  return Open(options, error);
}

Store::Store(Dialect dialect, std::string description, const StoreOptions& options)
    : dialect_(dialect), description_(std::move(description)), options_(options) {
  // With no reader slot TakeReader would wait forever, and with a batch size of 0 CommitLoop would
  // spin on empty batches.
  if (options_.maxReaders < 1) options_.maxReaders = 1;
  if (options_.maxBatch < 1) options_.maxBatch = 1;
  if (options_.committers < 1 || dialect_ == Dialect::Sqlite) options_.committers = 1;
}

Store::~Store() {
  Shutdown();
}

// The committers are joined before the notifier is told to stop, so the results of their last
// batches still reach it; in the other order a caller blocked in Write might never wake. The
// connections go last, once no thread uses them. A second call finds nothing left to join, which
// lets both an engine's destructor and ~Store call it.
void Store::Shutdown() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueCv_.notify_all();
  for (std::thread& t : committers_) t.join();
  committers_.clear();
  {
    std::lock_guard lock(doneMutex_);
    doneStopping_ = true;
  }
  doneCv_.notify_all();
  if (notifier_.joinable()) notifier_.join();
  writers_.clear();
}

bool Store::Start(std::string* error) {
  for (int i = 0; i < options_.committers; ++i) {
    std::unique_ptr<SqlConnection> c = Connect(false, error);
    if (!c) return false;
    // The schema is updated once, on the first connection, before the others open and before a
    // committer runs.
    if (i == 0 && !Migrate(*c, error)) return false;
    writers_.push_back(std::move(c));
  }
  notifier_ = std::thread([this] { NotifyLoop(); });
  // Each thread keeps a plain pointer into writers_, so that vector must keep its connections
  // until the threads are joined.
  for (auto& w : writers_) committers_.emplace_back([this, c = w.get()] { CommitLoop(*c); });
  return true;
}

Store::Stats Store::stats() const {
  std::lock_guard lock(statsMutex_);
  return stats_;
}

// ---- reads

std::unique_ptr<SqlConnection> Store::TakeReader(std::string* error) {
  std::unique_lock lock(readersMutex_);
  for (;;) {
    if (!idleReaders_.empty()) {
      auto c = std::move(idleReaders_.back().connection);
      idleReaders_.pop_back();
      return c;
    }
    if (openReaders_ < options_.maxReaders) {
      // The slot is counted before the lock is released, so others cannot exceed the limit while
      // this connection opens. If opening fails, the slot is given back and one waiter gets to
      // try.
      ++openReaders_;
      lock.unlock();
      auto c = Connect(true, error);
      if (!c) {
        lock.lock();
        --openReaders_;
        readersCv_.notify_one();
      }
      return c;
    }
    readersCv_.wait(lock);
  }
}

// Null stands for a lost connection: its slot is freed, and the next reader may open a new one.
void Store::ReturnReader(std::unique_ptr<SqlConnection> c) {
  std::lock_guard lock(readersMutex_);
  if (c)
    idleReaders_.push_back({std::move(c), std::chrono::steady_clock::now()});
  else
    --openReaders_;
  readersCv_.notify_one();
}

size_t Store::idleReaders() const {
  std::lock_guard lock(readersMutex_);
  return idleReaders_.size();
}

void Store::CloseIdleReaders(std::chrono::seconds idle) {
  // Holds the connections until after the lock is released, so closing them does not block other
  // readers. With idle at 60 seconds, one returned 61 seconds ago is closed and one returned 59
  // seconds ago stays.
  std::vector<std::unique_ptr<SqlConnection>> closing;
  {
    std::lock_guard lock(readersMutex_);
    auto cut = std::chrono::steady_clock::now() - idle;
    // The pool hands out its most recently returned connection first, so the idle ones are at
    // the front.
    auto it = idleReaders_.begin();
    while (it != idleReaders_.end() && it->since <= cut) {
      closing.push_back(std::move(it->connection));
      ++it;
    }
    idleReaders_.erase(idleReaders_.begin(), it);
    openReaders_ -= static_cast<int>(closing.size());
  }
  readersCv_.notify_all();
}

StoreStatus Store::Read(const Work& fn) {
  std::string error;
  std::unique_ptr<SqlConnection> c = TakeReader(&error);
  if (!c) return {false, error};
  if (!c->EnsureOpen()) {
    ReturnReader(nullptr);
    return {false, "the database connection was lost"};
  }
  StoreSession s(*c);
  fn(s);
  StoreStatus st{!s.failed(), s.error()};
  ReturnReader(std::move(c));
  return st;
}

// ---- writes

StoreStatus Store::Write(const Work& fn) {
  std::promise<StoreStatus> result;
  std::future<StoreStatus> f = result.get_future();
  // The lambdas may refer to locals because get() blocks until the callback has run. For the same
  // reason Write must not be called from a Done callback: the notifier would wait for itself.
  WriteThen([&fn](StoreSession& s) { fn(s); },
            [&result](StoreStatus st) { result.set_value(std::move(st)); });
  return f.get();
}

void Store::WriteThen(Work fn, Done done) {
  auto p = std::make_unique<Pending>();
  p->fn = std::move(fn);
  p->done = std::move(done);
  {
    std::lock_guard lock(queueMutex_);
    // Checked under the mutex that Shutdown sets the flag under: a write is either queued before
    // the stop, and still run, or refused on the caller's thread below.
    if (!stopping_) {
      queue_.push_back(p.release());
      queueCv_.notify_one();
      return;
    }
  }
  p->done({false, "the store is closing"});
}

void Store::CommitLoop(SqlConnection& writer) {
  std::vector<Pending*> batch;
  for (;;) {
    {
      std::unique_lock lock(queueMutex_);
      queueCv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, nothing left
      // With 700 writes queued and maxBatch 512, this round takes 512 and leaves 188 for another.
      while (!queue_.empty() && static_cast<int>(batch.size()) < options_.maxBatch) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    RunBatch(writer, batch);
    batch.clear();
  }
}

bool Store::RunInTransaction(SqlConnection& writer, const std::vector<Pending*>& items,
                             std::string* error) {
  if (!writer.EnsureOpen()) {
    *error = "the database connection was lost";
    return false;
  }
  StoreSession s(writer);
  if (!s.Script(BeginWriteSql(dialect_))) {
    *error = s.error();
    return false;
  }
  for (Pending* p : items) {
    p->fn(s);
    if (s.failed()) break;
  }
  // COMMIT can fail too, so the check below covers it as well as the write functions.
  if (!s.failed()) s.Script("COMMIT");
  if (s.failed()) {
    *error = s.error();
    // Sent on the connection itself, as the session has already failed; it keeps the next BEGIN
    // from meeting an open transaction.
    writer.ExecScript("ROLLBACK");
    return false;
  }
  std::lock_guard lock(statsMutex_);
  stats_.transactions += 1;
  stats_.writes += items.size();
  return true;
}

void Store::RunBatch(SqlConnection& writer, std::vector<Pending*>& batch) {
  Finished done;
  done.reserve(batch.size());
  std::string error;
  if (RunInTransaction(writer, batch, &error)) {
    for (Pending* p : batch) done.emplace_back(p, StoreStatus{});
  } else if (batch.size() == 1) {
    done.emplace_back(batch[0], StoreStatus{false, error});
  } else {
    // If the second of three writes fails, all three run again: the first and third can commit,
    // and the second reports its own error. A batch of one is not repeated.
    for (Pending* p : batch) {
      std::string one;
      bool ok = RunInTransaction(writer, {p}, &one);
      done.emplace_back(p, StoreStatus{ok, one});
    }
  }
  Finish(std::move(done));
}

void Store::Finish(Finished done) {
  {
    std::lock_guard lock(doneMutex_);
    done_.push_back(std::move(done));
  }
  doneCv_.notify_one();
}

void Store::NotifyLoop() {
  for (;;) {
    Finished done;
    {
      std::unique_lock lock(doneMutex_);
      doneCv_.wait(lock, [this] { return doneStopping_ || !done_.empty(); });
      // Empty after the wait means stopping, so results already handed over are delivered before
      // the thread ends.
      if (done_.empty()) return;
      done = std::move(done_.front());
      done_.pop_front();
    }
    for (auto& [p, status] : done) {
      std::unique_ptr<Pending> owned(p);
      owned->done(std::move(status));
    }
  }
}

}  // namespace server
