/*
 * Talks to the server over a bare socket and picks the HTTP status codes out of what comes back.
 * Fill is the one place that reads the socket; it appends to buffer_ and sets closed_ when the
 * stream ends. Nothing is ever taken out of buffer_, so ReadAll and ReadAnswers each see the whole
 * conversation since the connection opened, including what earlier calls read.
 */
#include "tests/server/support/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace velmora::test {

RawConnection::RawConnection(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int yes = 1;
  // Small pieces of a request leave at once instead of being held back to be merged.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd_);
    // Makes connected() false and keeps the destructor from closing the descriptor twice.
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into an
    // error return; otherwise SIGPIPE would end the test program.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool RawConnection::Fill(double seconds) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!closed_) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return true;
    pollfd p{fd_, POLLIN, 0};
    // A timeout returns true just like arriving data, since the connection is still open; callers
    // keep their own deadline and call again.
    if (::poll(&p, 1, left) <= 0) return true;
    char buf[65536];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed_ = true;
      break;
    }
    buffer_.append(buf, static_cast<size_t>(n));
    return true;
  }
  return false;
}

std::string RawConnection::ReadAll(double seconds) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!closed_ && Clock::now() < end)
    Fill(std::chrono::duration<double>(end - Clock::now()).count());
  return buffer_;
}

std::vector<int> RawConnection::ReadAnswers(size_t count, double seconds) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // Counts answers already buffered first, so `count` is the total since the connection opened,
  // not the number of new ones.
  std::vector<int> got = AnswerStatuses(buffer_);
  while (got.size() < count && !closed_ && Clock::now() < end) {
    Fill(std::chrono::duration<double>(end - Clock::now()).count());
    got = AnswerStatuses(buffer_);
  }
  return got;
}

bool RawConnection::ClosedWithin(double seconds) {
  ReadAll(seconds);
  return closed_;
}

std::vector<int> AnswerStatuses(const std::string& text) {
  std::vector<int> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t headEnd = text.find("\r\n\r\n", at);
    if (headEnd == std::string::npos || text.compare(at, 5, "HTTP/") != 0) break;
    std::string head = text.substr(at, headEnd - at);
    size_t space = head.find(' ');
    if (space == std::string::npos) break;
    int status = std::atoi(head.c_str() + space + 1);
    size_t length = 0;
    for (size_t line = head.find("\r\n"); line != std::string::npos;
         line = head.find("\r\n", line + 2)) {
      // The value starts 17 characters on: 2 for the line break and 15 for the header name with
      // its colon.
      if (strncasecmp(head.c_str() + line + 2, "Content-Length:", 15) == 0)
        length = std::strtoul(head.c_str() + line + 17, nullptr, 10);
    }
    // For "HTTP/1.1 200 OK", "Content-Length: 2" and the body "ok", headEnd is 34 and next is 34 +
    // 4 + 2 = 40, the full size, so the answer counts. Without a Content-Length the body is taken
    // as empty.
    size_t next = headEnd + 4 + length;
    if (status >= 200 && next > text.size()) break;  // the body has not all arrived
    if (status >= 200) out.push_back(status);        // 100 Continue is not an answer
    at = status >= 200 ? next : headEnd + 4;
  }
  return out;
}

}  // namespace velmora::test
