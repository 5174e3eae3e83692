/*
 * Runs a shell command to its end, passing both output streams through files that are read back
 * afterwards.
 */
#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/fixtures.h"

namespace velmora::test {

std::string Quote(const std::string& s) {
  std::string quoted = "'";
  // A single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramRun RunProgram(const std::string& command, const std::filesystem::path& dir) {
  const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  const std::string cmd = command + " >" + Quote(out) + " 2>" + Quote(err);
  ProgramRun r;
  int status = std::system(cmd.c_str());
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

}  // namespace velmora::test
