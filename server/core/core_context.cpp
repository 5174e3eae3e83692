#include "server/core/core_context.h"

#include <chrono>

namespace server {

int64_t CoreContext::Now() const {
  if (options_.now) return options_.now();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace server
