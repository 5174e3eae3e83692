#include <malloc.h>

#include <iostream>

#include "server/server_command.h"

int main(int argc, char** argv) {
  // Request bodies are large and short-lived: have them mapped on their own and given back to
  // the system when freed, rather than letting the allocator's threshold drift up until they
  // stay in its per-thread arenas.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  return server::RunServerCommand(argc, argv, std::cout, std::cerr);
}
