/*
 * Gives tests temporary folders, paths to the shipped data, a real-time wait and a world whose
 * global engine state is set afresh. WorldTest::SetUp installs the fake clock, log capture and
 * data folder that TearDown takes away again. Frames, Frame and RunUntil step the engine directly,
 * while PumpUntil steps it from inside WaitUntil's polling loop.
 */
#include "tests/support/fixtures.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"

namespace velmora::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  // create_directory answers false for a folder that already exists, so a taken name leads to
  // another number, not a shared folder.
  for (;;) {
    path_ = fs::temp_directory_path() / ("velmora-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string AssetsDir() {
  // A variable that is set but empty counts as unset.
  if (const char* src = std::getenv("VELMORA_SOURCE_DIR"); src && *src)
    return (fs::path(src) / "assets").string();
  return engine::Resources::AssetsPath();
}

std::string DefaultBalancePath() {
  return AssetsDir() + "/spec/balance.json";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WaitUntil(const std::function<bool()>& done, double seconds,
               const std::function<void(double)>& tick, double step) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is checked before the deadline, so one that already holds succeeds even with
  // zero seconds.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::duration<double>(step));
    if (tick) tick(step);
  }
  return true;
}

void WorldTest::SetUp() {
  engine::Application::Reset();
  // A fixed seed makes random draws repeat from run to run.
  engine::Random::InitState(12345);
  clock_ = std::make_shared<engine::FakeClock>();
  engine::Clock::Set(clock_);
  log_ = std::make_unique<engine::LogCapture>();
  std::random_device rd;
  dataDir_ = fs::temp_directory_path() / ("velmora-data-" + std::to_string(rd()));
  fs::create_directories(dataDir_);
  engine::Settings::SetDataDir(dataDir_.string());
}

// The application is reset first, while the fake clock, log capture and data folder are still in
// place.
void WorldTest::TearDown() {
  engine::Application::Reset();
  engine::Clock::Set(nullptr);
  log_.reset();
  std::error_code ec;
  fs::remove_all(dataDir_, ec);
}

void WorldTest::Frames(int n) { engine::Application::RunHeadlessFrames(n); }
void WorldTest::Frame(double seconds) { engine::Application::Step(seconds); }
bool WorldTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  return engine::Application::RunHeadlessUntil(done, maxFrames);
}

// Each pause of 1 ms is followed by a whole frame of 1/60 s, so engine time can run up to about 17
// times faster than real time.
bool WorldTest::PumpUntil(const std::function<bool()>& done, double seconds) {
  return WaitUntil(
      done, seconds,
      [](double) { engine::Application::Step(engine::Application::kHeadlessFrameSeconds); }, 0.001);
}

}  // namespace velmora::test
