#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace server {

class ServerCore;
class Store;

// The server's chores on a schedule, on a thread of its own: forgetting superseded sessions
// past their days, closing read connections that stay idle, and (when asked) giving memory
// that is no longer used back to the system.
class Maintenance {
 public:
  struct Schedule {
    std::chrono::seconds sessions{3600};
    std::chrono::seconds readers{30};  // also how long a read connection may stay idle
    bool releaseMemory = false;        // on the readers' schedule
  };
  Maintenance(ServerCore& core, Store& store, Schedule schedule);
  ~Maintenance();
  Maintenance(const Maintenance&) = delete;
  Maintenance& operator=(const Maintenance&) = delete;

 private:
  void Loop();

  ServerCore& core_;
  Store& store_;
  Schedule schedule_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace server
