#include "server/maintenance.h"

#include <malloc.h>

#include <algorithm>
#include <string>

#include "server/core/server_core.h"
#include "server/core/server_log.h"
#include "server/store/store.h"

namespace server {

Maintenance::Maintenance(ServerCore& core, Store& store, Schedule schedule)
    : core_(core), store_(store), schedule_(schedule), thread_([this] { Loop(); }) {}

Maintenance::~Maintenance() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void Maintenance::Loop() {
  using Clock = std::chrono::steady_clock;
  auto tick = std::max(std::chrono::seconds(1), std::min(schedule_.sessions, schedule_.readers));
  Clock::time_point nextSessions = Clock::now(), nextReaders = Clock::now() + schedule_.readers;
  std::unique_lock lock(mutex_);
  for (;;) {
    Clock::time_point now = Clock::now();
    if (now >= nextSessions) {
      lock.unlock();
      Result<int64_t> pruned = core_.accounts().PruneSessions();
      if (!pruned.ok())
        ServerLog::Warn(pruned.outcome.msg);
      else if (pruned.value > 0)
        ServerLog::Info("forgot " + std::to_string(pruned.value) + " superseded sessions");
      lock.lock();
      nextSessions = now + schedule_.sessions;
    }
    if (now >= nextReaders) {
      lock.unlock();
      store_.CloseIdleReaders(schedule_.readers);
      if (schedule_.releaseMemory) malloc_trim(0);
      lock.lock();
      nextReaders = now + schedule_.readers;
    }
    if (cv_.wait_for(lock, tick, [this] { return stopping_; })) return;
  }
}

}  // namespace server
