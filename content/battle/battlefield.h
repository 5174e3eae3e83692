#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class BackgroundControl;
class BattleController;
class GameUI;
class InGameManager;
class ObjectPoolManager;

// The battle's part of the game scene, as the scene builder lays it out:
//   Main Camera                  orthographic, looking at the middle row
//   Stadium                      follows the camera's x
//   ├ AllySpawn, EnemySpawn      the groups' parents (grid slots are local to them)
//   ├ Sky                        the far backdrop
//   └ Walls                      two side walls ("WallCollisionX"), top and bottom bounds
//   Background                   two ground tiles, leapfrogging
//   Battle                       BattleController, InGameManager, ObjectPoolManager (pools)
//   GameUI                       the main screen over the battle (optional)
struct Battlefield {
  engine::Camera* camera = nullptr;
  engine::Transform* stadium = nullptr;
  engine::Transform* allySpawn = nullptr;
  engine::Transform* enemySpawn = nullptr;
  BattleController* controller = nullptr;
  InGameManager* inGame = nullptr;
  ObjectPoolManager* pools = nullptr;
  BackgroundControl* background = nullptr;
  GameUI* ui = nullptr;
};

struct BattlefieldOptions {
  bool hud = true;         // build the main screen
  float poolScale = 1.0f;  // initial pool sizes (tests use fewer)
  // The in-game manager readies the first wave once the player's data is loaded; set-ups that
  // ready waves themselves (the simulator, field tests) turn it off.
  bool startSequence = true;
};

inline constexpr float CAMERA_START_SIZE = 3.6f;
inline constexpr float CAMERA_Y = -0.6f;  // between the rows of the grid and the figures on them
inline constexpr float WALL_X = 7.0f;     // side walls, from the camera's x
inline constexpr float WALL_TOP_Y = 1.9f;
inline constexpr float WALL_BOTTOM_Y = -3.3f;

// Builds the battlefield in the active scene. Needs the data managers (balance, player, the
// battle calculator) to exist before the first wave is readied; the layers are named here.
Battlefield BuildBattlefield(const BattlefieldOptions& options = {});
