#pragma once

namespace content {

// The scene names, in build order: the splash is build index 0.
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainScene = "Main";
inline constexpr const char* kGameScene = "GameScene";

// Registers the three scenes (Splash, Main, GameScene) and the packaged templates the game
// loads by path. Safe to call more than once.
void RegisterGameScenes();

// The builders, for tests that build one scene alone.
void BuildSplashScene();
void BuildMainScene();
void BuildGameScene();

}  // namespace content
