#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::test {

// velmora-server as a child process on a free loopback port, found and watched through its
// first line on stdout; its log goes to logFile.
class ServerProcess {
 public:
  ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                const std::string& logFile);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // The child's resident memory, 0 once it has ended.
  size_t ResidentBytes() const;
  // Sends the signal and waits for the process to end; answers its wait status.
  int Kill(int sig);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace velmora::test
