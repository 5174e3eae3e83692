#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/store/store.h"

namespace server {

// Besides the writer and the readers, a checkpointer thread copies the log into the database
// in the background, so that commits do not pay for it.
class SqliteStore : public Store {
 public:
  SqliteStore(std::string path, const StoreOptions& options);
  ~SqliteStore() override;

 protected:
  std::unique_ptr<SqlConnection> Connect(bool readOnly, std::string* error) override;

 private:
  void CheckpointLoop();
  void RequestCheckpoint(bool urgent);

  std::string path_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointCv_;
  bool checkpointWanted_ = false;
  bool checkpointUrgent_ = false;
  bool checkpointStopping_ = false;
  std::atomic<bool> checkpointCaughtUp_{false};
  std::thread checkpointer_;
};

}  // namespace server
