/*
 * Turns a scene value into the name it is loaded by and hands the change to a fade through black;
 * only the enum overload of MoveScene updates CurrentScene, so a move by text leaves it as it was.
 */
#include "game/app/startup/game_scene_manager.h"

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/scene_fade.h"

const char* SceneName(Scene scene) {
  switch (scene) {
    case Scene::Splash:
      return "Splash";
    case Scene::Main:
      return "Main";
    case Scene::Lobby:
      return "Lobby";
    case Scene::InGame:
      return "InGame";
  }
  return "";
}

void GameSceneManager::MoveScene(Scene scene, bool useTransition) {
  CurrentScene = scene;
  MoveScene(SceneName(scene), useTransition);
}

void GameSceneManager::MoveScene(const std::string& sceneName, bool) {
  engine::SceneFade::Fade(sceneName, engine::Color(0.0f, 0.0f, 0.0f, 1.0f), FADE_DURATION);
}

std::string GameSceneManager::CurrentScene_String() {
  return engine::SceneManager::GetActiveScene().name();
}
