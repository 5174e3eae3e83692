#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace velmora::test {

// A fresh world for each test: no objects, clock at zero, fixed 1/60 s frames, a fake UTC
// clock, a captured log and a temporary data folder.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs n frames of 1/60 s.
  void Frames(int n);
  // Runs one frame of the given length.
  void Frame(double seconds);
  // Runs frames until the condition holds (at most maxFrames); answers whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // Runs 1/60 s frames, about one per millisecond of real time, until the condition holds or
  // `seconds` of real time have passed: for exchanges with a server on another thread.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0);

  engine::FakeClock& clock() { return *clock_; }
  engine::LogCapture& log() { return *log_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::shared_ptr<engine::FakeClock> clock_;
  std::unique_ptr<engine::LogCapture> log_;
  std::filesystem::path dataDir_;
};

// A temporary folder removed at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The source tree's assets folder.
std::string AssetsDir();
// The balance document the game ships with.
std::string DefaultBalancePath();

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Bit for bit the same value (tells -0 from 0, and a NaN equals itself).
template <class V>
bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Waits in real time until `done` holds or `seconds` have passed, checking every `step` seconds
// and calling `tick` with the step after each pause. Answers whether `done` held.
bool WaitUntil(const std::function<bool()>& done, double seconds,
               const std::function<void(double)>& tick = {}, double step = 0.01);

}  // namespace velmora::test
