#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Progress of a scene load; the load takes place at the end of the frame it was asked in.
class AsyncOperation {
 public:
  bool isDone() const { return state_ && *state_; }
  // For WaitUntil: co_await WaitUntil{op.Done()}.
  std::function<bool()> Done() const {
    auto s = state_;
    return [s] { return s && *s; };
  }

 private:
  friend class SceneManager;
  std::shared_ptr<bool> state_;
};

// Scenes are builders registered by name; their build index is the order of registration
// (index 0 is the first scene of the build). Loading replaces the active scene at the end of
// the current frame; objects marked with DontDestroyOnLoad live in a separate scene and stay.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  static int RegisterScene(std::string name, Builder builder);
  static void ClearRegistry();
  static int sceneCountInBuildSettings();
  static bool HasScene(std::string_view name);

  static AsyncOperation LoadScene(std::string_view name);
  static AsyncOperation LoadScene(int buildIndex);
  static Scene& GetActiveScene();
  // The scene that holds objects marked to survive scene changes.
  static Scene& GetPersistentScene();
  static bool IsLoadPending();

  // Called once a scene has been built and its objects woken.
  static int AddSceneLoaded(std::function<void(Scene&)> callback);
  static void RemoveSceneLoaded(int id);

  // Performs a pending load now; the frame loop calls it at the end of every frame.
  static void ProcessPendingLoad();
};

}  // namespace engine
