#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/sql_connection.h"
#include "server/store/store_session.h"

namespace server {

struct StoreStatus {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

struct StoreOptions {
  // "postgresql://…" (or "postgres://…") for PostgreSQL; anything else is a SQLite file path.
  std::string url;
  int maxReaders = 32;  // pooled read connections
  int maxBatch = 512;   // writes committed together at most
  // Committers working side by side, each with its own connection (PostgreSQL only: SQLite
  // has one writer).
  int committers = 4;
};

// Where a server keeps its store: PostgreSQL at dbUrl when that is set, else the SQLite file in
// the data folder dataDir.
struct StoreLocation {
  std::string dataDir;
  std::string dbUrl;
};

// Where the server keeps everything. Reads run on pooled connections. Writes are queued to a
// committer, which runs whatever has arrived together inside one transaction and commits it
// once (group commit); each Write returns only after its transaction is durable. A batch that
// fails is rolled back and each of its writes is run again alone, so one bad write cannot take
// the others down with it: write functions must therefore only touch the database and their own
// results, and set every result afresh when they run.
class Store {
 public:
  // Opens the database and brings its schema up to date.
  static std::unique_ptr<Store> Open(const StoreOptions& options, std::string* error);
  // The same at a location (options.url is ignored); makes the data folder when it is missing.
  static std::unique_ptr<Store> OpenAt(const StoreLocation& where, StoreOptions options,
                                       std::string* error);
  virtual ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  using Work = std::function<void(StoreSession&)>;
  using Done = std::function<void(StoreStatus)>;
  StoreStatus Read(const Work& fn);
  StoreStatus Write(const Work& fn);
  // The same without waiting: done runs once the write's transaction is durable (or failed),
  // on the store's own thread, so it must be short.
  void WriteThen(Work fn, Done done);

  // For messages: the file, or the URL without a password.
  const std::string& description() const { return description_; }

  struct Stats {
    uint64_t transactions = 0;  // write transactions committed
    uint64_t writes = 0;        // writes inside them
  };
  Stats stats() const;

  // Closes the pooled read connections that have been idle for `idle` or longer, so that a
  // crowd that has gone leaves no connections (or their files and caches) behind.
  void CloseIdleReaders(std::chrono::seconds idle);
  size_t idleReaders() const;

 protected:
  Store(Dialect dialect, std::string description, const StoreOptions& options);
  // A new connection; readOnly ones are for Read. The one writable connection commits.
  virtual std::unique_ptr<SqlConnection> Connect(bool readOnly, std::string* error) = 0;
  bool Start(std::string* error);
  // Finishes the queued writes and stops the committer. Engines call it first in their
  // destructor, before they take down what their connections use.
  void Shutdown();

 private:
  struct Pending;
  using Finished = std::vector<std::pair<Pending*, StoreStatus>>;
  void CommitLoop(SqlConnection& writer);
  void NotifyLoop();
  void Finish(Finished done);
  void RunBatch(SqlConnection& writer, std::vector<Pending*>& batch);
  bool RunInTransaction(SqlConnection& writer, const std::vector<Pending*>& items,
                        std::string* error);
  std::unique_ptr<SqlConnection> TakeReader(std::string* error);
  void ReturnReader(std::unique_ptr<SqlConnection> c);

  Dialect dialect_;
  std::string description_;
  StoreOptions options_;

  mutable std::mutex readersMutex_;
  std::condition_variable readersCv_;
  struct IdleReader {
    std::unique_ptr<SqlConnection> connection;
    std::chrono::steady_clock::time_point since;
  };
  std::vector<IdleReader> idleReaders_;
  int openReaders_ = 0;

  std::vector<std::unique_ptr<SqlConnection>> writers_;
  std::mutex queueMutex_;
  std::condition_variable queueCv_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> committers_;
  // Waking the waiting callers is left to a thread of its own, so the committer can start the
  // next transaction at once.
  std::mutex doneMutex_;
  std::condition_variable doneCv_;
  std::deque<Finished> done_;
  bool doneStopping_ = false;
  std::thread notifier_;
  mutable std::mutex statsMutex_;
  Stats stats_;
};

bool IsPostgresUrl(const std::string& url);
// The SQLite file the server keeps in a data folder.
std::string SqliteFileIn(const std::string& dataDir);

}  // namespace server
