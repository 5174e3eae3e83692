#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/recording_server.h"

class DataManager;
class MessagePop;
class PopupCommon;

namespace velmora::test {

// A scripted stand-in for the game server: answers the start-up's calls (version, balance
// document, sign-in, lobby, time, saves) as told, and fails any of them on demand.
class FakeGameApi {
 public:
  FakeGameApi();
  std::string origin() const { return server_.origin(); }
  RecordingServer& server() { return server_; }

  // The reply for one path ("version", "auth/login", "users/lobby", "users/data/save", "time",
  // or "spec" for the balance document), the next `times` times (0: from now on).
  void Fail(const std::string& path, CannedReply reply, int times = 0);
  void SetStatus(int status, int specVersion);
  void SetSpecText(std::string text);
  // The path of every request so far, in arrival order ("spec" for the document).
  std::vector<std::string> Paths();
  int Count(const std::string& path);

 private:
  CannedReply Answer(const RecordedRequest& r);
  std::mutex mutex_;
  int status_ = 0;
  int specVersion_ = 1;
  std::string specText_;
  struct Failure {
    CannedReply reply;
    int left;  // 0: for good
  };
  std::map<std::string, Failure> failures_;
  RecordingServer server_;
};

// A fresh world with the game's scenes registered and its addresses pointing at `origin`.
class StartUpTest : public WorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void PointAt(const std::string& origin);
  // Loads the start-up scene (or the splash) and answers once it is built.
  void LoadMain();
  void LoadSplash();
  bool UntilGameScene(double seconds = 20.0);
  std::string ActiveScene() const;
  // The message dialog on screen (the newest one), or null.
  static MessagePop* ShownMessage();
  static std::string MessageText();
  static PopupCommon* ShownCommon();
  std::vector<std::string> opened;  // addresses opened through the platform
};

}  // namespace velmora::test
