#pragma once

#include <filesystem>
#include <string>

namespace velmora::test {

// What a program run as a child said and how it ended.
struct ProgramRun {
  int exit = -1;  // its exit status; -1 when it did not exit by itself (a signal)
  std::string out, err;
};

// `s` as one word of a shell command line.
std::string Quote(const std::string& s);

// Runs `command` through the shell, its output and errors caught in out.txt and err.txt in
// `dir`, and waits for it to end.
ProgramRun RunProgram(const std::string& command, const std::filesystem::path& dir);

}  // namespace velmora::test
