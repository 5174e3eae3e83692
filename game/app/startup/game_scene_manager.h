#pragma once

#include <string>

#include "game/app/game_object_singleton.h"

// Scenes switched through the fade. A scene is loaded by its member name ("Main").
enum class Scene : int { Splash = 0, Main = 1, Lobby = 2, InGame = 3 };
const char* SceneName(Scene scene);

// Switches scenes through a short fade through black.
class GameSceneManager : public GameObjectSingleton<GameSceneManager> {
 public:
  static constexpr float FADE_DURATION = 0.2f;  // each way, in real time

  // The last scene asked for through MoveScene(Scene, …).
  static inline Scene CurrentScene = Scene::Splash;

  // The fade always runs; the flag is kept for callers that pass it.
  static void MoveScene(Scene scene, bool useTransition);
  static void MoveScene(const std::string& sceneName, bool useTransition);
  // The name of the active scene.
  static std::string CurrentScene_String();
};
