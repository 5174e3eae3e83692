#pragma once

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace server {

class Refusals;

// The connections a server holds: how many there are in all and per address, and the deadlines
// of those still sending a request. A sweeper thread closes the ones past their deadline, so a
// client trickling its headers or its body cannot hold a connection for long.
class ConnectionTable {
 public:
  struct Limits {
    int maxConnections = 10000;
    int maxPerAddress = 256;
    std::chrono::milliseconds headerTimeout{10000};  // a request's line and headers
    std::chrono::milliseconds bodyTimeout{30000};    // a body, from the end of its head
  };
  enum class Phase {
    Head,     // a request's line and headers arriving (from the connection's start, or from
              // a later request's first line)
    Body,     // a request's body arriving
    Working,  // the request is being answered
    Idle,     // between requests (the transport's idle time-out applies)
  };
  struct Entry {
    int fd = -1;
    std::string address;  // the peer's address bytes, the key of the per-address count
    std::string peer;     // the same as text ("127.0.0.1")
    Phase phase = Phase::Head;
    std::chrono::steady_clock::time_point since;
    bool cut = false;  // closed by the sweeper (under the table's lock)
    // Kept by the transport's thread of the connection alone: when the current request began,
    // and whether its head has come as far as its first line but not yet to its end.
    std::chrono::steady_clock::time_point requestStart;
    bool headPending = false;
  };

  ConnectionTable(const Limits& limits, Refusals& refusals);
  ~ConnectionTable();
  ConnectionTable(const ConnectionTable&) = delete;
  ConnectionTable& operator=(const ConnectionTable&) = delete;

  // Whether a new connection from addr may be taken; counts the refusal when not.
  bool Admit(const sockaddr* addr, socklen_t len);
  Entry* Opened(int fd, const sockaddr* addr, socklen_t len);
  // The transport is about to close the connection's socket. Answers whether the sweeper cut
  // the connection.
  bool Closed(Entry* e);
  void Enter(Entry* e, Phase phase);
  size_t size() const;

 private:
  void SweepLoop();

  Limits limits_;
  Refusals& refusals_;
  mutable std::mutex mutex_;
  std::unordered_set<Entry*> entries_;
  std::unordered_map<std::string, int> perAddress_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::thread sweeper_;
};

}  // namespace server
