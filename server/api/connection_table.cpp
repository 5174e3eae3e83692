/*
 * Tracks open connections under one mutex, shared by the transport's calls and a sweeper thread.
 * Admit only checks the limits; Opened adds the entry and its address count, and Closed removes
 * both and frees the entry, so each Opened needs one Closed. Enter restarts the clock that the
 * sweeper compares with the head and body time-outs. The sweeper itself only shuts the socket down
 * and marks the entry.
 */
#include "server/api/connection_table.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "server/core/refusals.h"

namespace server {
namespace {

// The address bytes; an IPv4 peer on an IPv6 socket counts as the IPv4 address.
std::string AddressKey(const sockaddr* addr, socklen_t len) {
  if (addr && addr->sa_family == AF_INET && len >= sizeof(sockaddr_in)) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
    return std::string(reinterpret_cast<const char*>(&in->sin_addr), 4);
  }
  if (addr && addr->sa_family == AF_INET6 && len >= sizeof(sockaddr_in6)) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
    const char* bytes = reinterpret_cast<const char*>(&in6->sin6_addr);
    if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) return std::string(bytes + 12, 4);
    return std::string(bytes, 16);
  }
  // Peers without a usable address all share the empty key, and with it one per-address count.
  return {};
}

std::string AddressText(const std::string& key) {
  char buf[INET6_ADDRSTRLEN] = "";
  if (key.size() == 4)
    inet_ntop(AF_INET, key.data(), buf, sizeof buf);
  else if (key.size() == 16)
    inet_ntop(AF_INET6, key.data(), buf, sizeof buf);
  return buf;
}

}  // namespace

// sweeper_ is the last member declared, so the mutex, the containers and the flag exist before its
// thread starts.
ConnectionTable::ConnectionTable(const Limits& limits, Refusals& refusals)
    : limits_(limits), refusals_(refusals), sweeper_([this] { SweepLoop(); }) {}

ConnectionTable::~ConnectionTable() {
  {
    // Setting the flag under the lock keeps the sweeper from missing the wake-up between testing
    // it and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  sweeper_.join();
}

bool ConnectionTable::Admit(const sockaddr* addr, socklen_t len) {
  std::string key = AddressKey(addr, len);
  const char* refused = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (static_cast<int>(entries_.size()) >= limits_.maxConnections) {
      refused = "connections_total";
    } else {
      auto it = perAddress_.find(key);
      if (it != perAddress_.end() && it->second >= limits_.maxPerAddress)
        refused = "connections_per_address";
    }
  }
  if (refused) refusals_.Count(refused);
  return !refused;
}

ConnectionTable::Entry* ConnectionTable::Opened(int fd, const sockaddr* addr, socklen_t len) {
  auto* e = new Entry;
  e->fd = fd;
  e->address = AddressKey(addr, len);
  e->peer = AddressText(e->address);
  e->since = e->requestStart = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  entries_.insert(e);
  ++perAddress_[e->address];
  return e;
}

bool ConnectionTable::Closed(Entry* e) {
  if (!e) return false;
  bool cut = false;
  {
    std::lock_guard lock(mutex_);
    cut = e->cut;
    entries_.erase(e);
    auto it = perAddress_.find(e->address);
    // Dropping a count at zero keeps the map to addresses that still have connections.
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
  }
  // The entry left the set under the lock, so the sweeper can no longer reach it.
  delete e;
  return cut;
}

void ConnectionTable::Enter(Entry* e, Phase phase) {
  if (!e) return;
  std::lock_guard lock(mutex_);
  e->phase = phase;
  e->since = std::chrono::steady_clock::now();
}

size_t ConnectionTable::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

// With the default limits the tick is min(10 s, 30 s) / 4 = 2500 ms, clamped to 1000 ms.
void ConnectionTable::SweepLoop() {
  // Checks a few times per time-out, so that a connection is cut soon after its deadline.
  auto tick = std::clamp(std::min(limits_.headerTimeout, limits_.bodyTimeout) / 4,
                         std::chrono::milliseconds(20), std::chrono::milliseconds(1000));
  std::unique_lock lock(mutex_);
  // False means the tick passed without a stop, so a sweep follows. The lock is released while
  // waiting and held during the sweep.
  while (!cv_.wait_for(lock, tick, [this] { return stopping_; })) {
    auto now = std::chrono::steady_clock::now();
    for (Entry* e : entries_) {
      if (e->cut) continue;
      const char* reason = nullptr;
      if (e->phase == Phase::Head && now - e->since > limits_.headerTimeout)
        reason = "header_timeout";
      else if (e->phase == Phase::Body && now - e->since > limits_.bodyTimeout)
        reason = "body_timeout";
      if (!reason) continue;
      // The socket stays open until the transport has told us it closes it (Closed, under
      // this same lock), so the descriptor is still this connection's.
      ::shutdown(e->fd, SHUT_RDWR);
      e->cut = true;
      refusals_.Count(reason);
    }
  }
}

}  // namespace server
