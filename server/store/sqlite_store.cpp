#include "server/store/sqlite_store.h"

#include <chrono>

#include "server/store/sqlite_connection.h"

namespace server {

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

}  // namespace server
