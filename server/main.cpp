#include <iostream>

#include "server/server_command.h"

int main(int argc, char** argv) {
  return server::RunServerCommand(argc, argv, std::cout, std::cerr);
}
