/*
 * Keeps one process-wide copy of the device facts behind a mutex. SetDeviceFacts replaces it and
 * the RequestBase constructors copy it through Init, so a record made earlier keeps its old stamp.
 */
#include "game/online/request_base.h"

#include <mutex>
#include <utility>

namespace {
struct DeviceFacts {
  std::mutex mutex;
  bool set = false;
  int version = 0;
  std::string platform;
  std::string deviceId;
};

DeviceFacts& Facts() {
  static DeviceFacts facts;
  return facts;
}
}  // namespace

void RequestBase::Init() {
  DeviceFacts& f = Facts();
  std::lock_guard lock(f.mutex);
  // Until the facts are set, v stays 0 and p and d stay null.
  if (!f.set) return;
  v = f.version;
  p = f.platform;
  d = f.deviceId;
}

void RequestBase::SetDeviceFacts(int version, std::string platform, std::string deviceId) {
  DeviceFacts& f = Facts();
  std::lock_guard lock(f.mutex);
  f.set = true;
  f.version = version;
  f.platform = std::move(platform);
  f.deviceId = std::move(deviceId);
}
