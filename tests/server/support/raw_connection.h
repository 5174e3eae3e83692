#pragma once

#include <string>
#include <vector>

namespace velmora::test {

// A plain TCP connection to a server on loopback, for requests no HTTP client would send.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False once the server has closed its side (or reset the connection).
  bool Send(const std::string& bytes);
  // Reads until the server closes the connection or `seconds` pass; answers what arrived.
  std::string ReadAll(double seconds);
  // Reads until `count` whole HTTP answers have arrived (or the server closes, or `seconds`
  // pass) and answers their status codes in order.
  std::vector<int> ReadAnswers(size_t count, double seconds);
  // Whether the server has closed the connection within `seconds`.
  bool ClosedWithin(double seconds);

 private:
  int fd_ = -1;
  std::string buffer_;
  bool closed_ = false;
  // Reads what arrives within `seconds` into buffer_; false once closed.
  bool Fill(double seconds);
};

// The status codes of the HTTP answers at the start of `text` (bodies skipped by their
// Content-Length).
std::vector<int> AnswerStatuses(const std::string& text);

}  // namespace velmora::test
