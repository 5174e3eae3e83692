#pragma once

#include <iosfwd>
#include <memory>

namespace CLI {
class App;
}

namespace server {

// velmora-server admin [--data-dir DIR | --db URL] COMMAND …: operations on the store, which a
// running server sees with its next request.
class AdminCommands {
 public:
  // Adds the "admin" subcommand, its options and its commands to the program's command line.
  AdminCommands(CLI::App& app, const char* defaultDataDir);
  ~AdminCommands();
  AdminCommands(const AdminCommands&) = delete;
  AdminCommands& operator=(const AdminCommands&) = delete;

  bool parsed() const;
  // Runs the command that was parsed. Answers the exit status: 0 done, 1 refused, 2 bad usage or
  // a store failure.
  int Run(std::ostream& out, std::ostream& err);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
