#pragma once

#include <iosfwd>

namespace server {

// velmora-server [--listen HOST:PORT] [--data-dir DIR] [--db URL] [--tls-cert FILE --tls-key FILE]
// velmora-server admin [--data-dir DIR | --db URL] COMMAND …
// Answers the exit status: 0 done, 1 refused (a check failed), 2 bad usage or failure.
int RunServerCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace server
