/*
 * Starts the server with stdout on a pipe and stderr appended to a log file, then blocks until the
 * first output line tells the port. A pid_ of -1 means there is no child to signal, and a port_ of
 * 0 that no address was read. Kill both signals and reaps, and the destructor goes through it.
 */
#include "tests/server/support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace velmora::test {

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                             const std::string& logFile) {
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Port 0 lets the system pick a free port.
  std::vector<std::string> all = {binary, "--listen", "127.0.0.1:0"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into `all`, which must not change before the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With a write end still open here, fgets would never see the end of file if the child died
  // before printing.
  close(fds[1]);
  if (rc != 0) {
    pid_ = -1;
    close(fds[0]);
    return;
  }
  // "velmora-server: listening on http://127.0.0.1:PORT/tallowmere/"
  FILE* out = fdopen(fds[0], "r");
  char line[512];
  if (out && std::fgets(line, sizeof line, out)) {
    std::string l = line;
    // The last colon comes before the port; atoi stops at the slash.
    size_t colon = l.rfind(':');
    if (l.find("listening on") != std::string::npos && colon != std::string::npos)
      port_ = std::atoi(l.c_str() + colon + 1);
  }
  if (out) std::fclose(out);
}

ServerProcess::~ServerProcess() {
  Kill(SIGTERM);
}

size_t ServerProcess::ResidentBytes() const {
  if (pid_ <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(pid_) + "/statm");
  size_t pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

int ServerProcess::Kill(int sig) {
  if (pid_ <= 0) return -1;
  kill(pid_, sig);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

}  // namespace velmora::test
