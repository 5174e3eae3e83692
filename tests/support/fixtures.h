#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace velmora::test
