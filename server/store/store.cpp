#include "server/store/store.h"

#include <chrono>
#include <filesystem>
#include <future>

#include "server/store/migrations.h"
#include "server/store/postgres_connection.h"
#include "server/store/sqlite_connection.h"

namespace server {

struct Store::Pending {
  const Work* fn = nullptr;
  std::promise<StoreStatus> done;
};

bool IsPostgresUrl(const std::string& url) {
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

Store::Store(Dialect dialect, std::string description, const StoreOptions& options)
    : dialect_(dialect), description_(std::move(description)), options_(options) {
  if (options_.maxReaders < 1) options_.maxReaders = 1;
  if (options_.maxBatch < 1) options_.maxBatch = 1;
  if (options_.committers < 1 || dialect_ == Dialect::Sqlite) options_.committers = 1;
}

Store::~Store() {
  Shutdown();
}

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
    if (i == 0 && !Migrate(*c, error)) return false;
    writers_.push_back(std::move(c));
  }
  notifier_ = std::thread([this] { NotifyLoop(); });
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
      auto c = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return c;
    }
    if (openReaders_ < options_.maxReaders) {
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

void Store::ReturnReader(std::unique_ptr<SqlConnection> c) {
  std::lock_guard lock(readersMutex_);
  if (c)
    idleReaders_.push_back(std::move(c));
  else
    --openReaders_;
  readersCv_.notify_one();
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
  Pending p;
  p.fn = &fn;
  std::future<StoreStatus> f = p.done.get_future();
  {
    std::lock_guard lock(queueMutex_);
    if (stopping_) return {false, "the store is closing"};
    queue_.push_back(&p);
  }
  queueCv_.notify_one();
  return f.get();
}

void Store::CommitLoop(SqlConnection& writer) {
  std::vector<Pending*> batch;
  for (;;) {
    {
      std::unique_lock lock(queueMutex_);
      queueCv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, nothing left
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
    (*p->fn)(s);
    if (s.failed()) break;
  }
  if (!s.failed()) s.Script("COMMIT");
  if (s.failed()) {
    *error = s.error();
    writer.ExecScript("ROLLBACK");
    return false;
  }
  std::lock_guard lock(statsMutex_);
  stats_.transactions += 1;
  stats_.writes += items.size();
  return true;
}

void Store::RunBatch(SqlConnection& writer, std::vector<Pending*>& batch) {
  Done done;
  done.reserve(batch.size());
  std::string error;
  if (RunInTransaction(writer, batch, &error)) {
    for (Pending* p : batch) done.emplace_back(p, StoreStatus{});
  } else if (batch.size() == 1) {
    done.emplace_back(batch[0], StoreStatus{false, error});
  } else {
    for (Pending* p : batch) {
      std::string one;
      bool ok = RunInTransaction(writer, {p}, &one);
      done.emplace_back(p, StoreStatus{ok, one});
    }
  }
  Finish(std::move(done));
}

void Store::Finish(Done done) {
  {
    std::lock_guard lock(doneMutex_);
    done_.push_back(std::move(done));
  }
  doneCv_.notify_one();
}

void Store::NotifyLoop() {
  for (;;) {
    Done done;
    {
      std::unique_lock lock(doneMutex_);
      doneCv_.wait(lock, [this] { return doneStopping_ || !done_.empty(); });
      if (done_.empty()) return;
      done = std::move(done_.front());
      done_.pop_front();
    }
    for (auto& [p, status] : done) p->done.set_value(std::move(status));
  }
}

// ---- engines

namespace {
// The checkpointer copies the log into the database at most once per interval once the log
// holds kCheckpointPages: pages written again meanwhile are copied once, and the database file
// is synced seldom, since each of its syncs holds up the commits' own syncs of the log. The log
// only starts again from its beginning after a checkpoint that the writer itself runs between
// two transactions; past kWriterCheckpointPages (160 MB of log) the writer asks the
// checkpointer to catch up at once and then copies the little that is left.
constexpr int kCheckpointPages = 1000;
constexpr int kWriterCheckpointPages = 40000;
constexpr std::chrono::milliseconds kCheckpointInterval{1000};
}  // namespace

SqliteStore::SqliteStore(std::string path, const StoreOptions& options)
    : Store(Dialect::Sqlite, "sqlite " + path, options), path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
  Shutdown();
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointCv_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
}

void SqliteStore::RequestCheckpoint(bool urgent) {
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointWanted_ = true;
    checkpointUrgent_ = checkpointUrgent_ || urgent;
  }
  checkpointCv_.notify_one();
}

std::unique_ptr<SqlConnection> SqliteStore::Connect(bool readOnly, std::string* error) {
  auto c = SqliteConnection::Open(path_, readOnly, error);
  if (c && !readOnly) {
    c->SetWalHook([this](SqliteConnection& writer, int pages) {
      if (pages >= kWriterCheckpointPages) {
        if (checkpointCaughtUp_.exchange(false))
          writer.CheckpointPassive();
        else
          RequestCheckpoint(true);
      } else if (pages >= kCheckpointPages) {
        RequestCheckpoint(false);
      }
    });
    if (!checkpointer_.joinable()) checkpointer_ = std::thread([this] { CheckpointLoop(); });
  }
  return c;
}

void SqliteStore::CheckpointLoop() {
  std::string error;
  std::unique_ptr<SqliteConnection> c = SqliteConnection::Open(path_, false, &error);
  for (;;) {
    bool urgent = false;
    {
      std::unique_lock lock(checkpointMutex_);
      checkpointCv_.wait(lock, [this] { return checkpointStopping_ || checkpointWanted_; });
      if (!checkpointUrgent_)
        checkpointCv_.wait_for(lock, kCheckpointInterval,
                               [this] { return checkpointStopping_ || checkpointUrgent_; });
      if (checkpointStopping_) return;
      urgent = checkpointUrgent_;
      checkpointWanted_ = checkpointUrgent_ = false;
    }
    if (c) c->CheckpointPassive();
    if (urgent) checkpointCaughtUp_ = true;
  }
}

PostgresStore::PostgresStore(std::string url, const StoreOptions& options)
    : Store(Dialect::Postgres, "postgresql " + RedactUrl(url), options), url_(std::move(url)) {}

PostgresStore::~PostgresStore() {
  Shutdown();
}

std::unique_ptr<SqlConnection> PostgresStore::Connect(bool readOnly, std::string* error) {
  return PostgresConnection::Open(url_, readOnly, error);
}

}  // namespace server
