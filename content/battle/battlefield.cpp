/*
 * Lays out the battle's objects in the active scene and returns pointers to the main ones in a
 * Battlefield. The order matters: contact rules come first, then the camera, the stadium with its
 * spawns and walls, the ground, the managers on the "Battle" object, and last the interface, which
 * needs the camera and the portraits. Managers that already exist are reused; otherwise the field
 * adds its own to "Battle".
 */
#include "content/battle/battlefield.h"

#include "content/battle/battle_art.h"
#include "content/battle/battle_hud.h"
#include "content/battle/battle_setup.h"
#include "content/battle/pool_config.h"
#include "content/battle/unit_portrait.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/app/constants.h"
#include "game/app/res_manager.h"
#include "game/battle/background_control.h"
#include "game/battle/battle_controller.h"
#include "game/battle/in_game_manager.h"
#include "game/battle/object_pool_manager.h"

namespace {

using engine::GameObject;

// The centre is local to the parent, so the walls move with the stadium. The tag tells whoever
// touches the wall which axis it bounds, and as a trigger the box only reports the contact; it
// does not stop a body by itself.
void Wall(const char* name, engine::Transform* parent, const char* tag, engine::Vector2 centre,
          engine::Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetTag(tag);
  go->SetLayer(BattleLayerNumbers::WALL);
  go->transform()->SetLocalPosition({centre.x, centre.y, 0.0f});
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(true);
}

}  // namespace

Battlefield BuildBattlefield(const BattlefieldOptions& options) {
  // Done before any collider is made, so the contact rules already hold for the first one.
  RegisterBattleLayers();
  Battlefield f;
  engine::ConstructionScope scope;

  GameObject* cameraGo = GameObject::Create("Main Camera");
  cameraGo->SetTag("MainCamera");
  cameraGo->transform()->SetPosition({0.0f, CAMERA_Y, -10.0f});
  f.camera = cameraGo->AddComponent<engine::Camera>();
  f.camera->SetOrthographicSize(CAMERA_START_SIZE);
  f.camera->SetBackgroundColor(engine::Color::FromHex(0x7DBDEB));

  GameObject* stadium = GameObject::Create("Stadium");
  f.stadium = stadium->transform();
  f.allySpawn = GameObject::Create("AllySpawn", f.stadium)->transform();
  f.enemySpawn = GameObject::Create("EnemySpawn", f.stadium)->transform();
  GameObject* sky = GameObject::Create("Sky", f.stadium);
  // This puts the lower edge of the sky at 1.2 - 0.4 = 0.8. The ground tiles reach up to 1.3 and
  // draw in front, so the overlap of 0.5 hides the seam.
  sky->transform()->SetLocalPosition({0.0f, 1.2f + BattleArt::SKY_HEIGHT * 0.5f - 0.4f, 0.0f});
  auto* skySprite = sky->AddComponent<engine::SpriteRenderer>();
  skySprite->SetSprite(BattleArt::Sky());
  skySprite->SetSortingOrder(-3000);
  GameObject* walls = GameObject::Create("Walls", f.stadium);
  // The centre is half a thickness outside WALL_X, so the inner face lies exactly on it: centre
  // -7.5, width 1, face at -7.
  Wall("WallLeft", walls->transform(), CommonDefine::TAG.WALL_COLLISION_X,
       {-WALL_X - 0.5f, CAMERA_Y}, {1.0f, 24.0f});
  Wall("WallRight", walls->transform(), CommonDefine::TAG.WALL_COLLISION_X,
       {WALL_X + 0.5f, CAMERA_Y}, {1.0f, 24.0f});
  // The bounds reach far out, so bodies flying high in a knock-back stay inside them.
  Wall("WallTop", walls->transform(), CommonDefine::TAG.WALL_COLLISION_Y, {0.0f, WALL_TOP_Y + 5.0f},
       {2.0f * WALL_X, 10.0f});
  // With a height of 10 and a centre 5 below the bound, the upper face is at -3.3 and the box
  // reaches down to -13.3. The width of 14 just fills the space between the side walls.
  Wall("WallBottom", walls->transform(), CommonDefine::TAG.WALL_COLLISION_Y,
       {0.0f, WALL_BOTTOM_Y - 5.0f}, {2.0f * WALL_X, 10.0f});

  GameObject* background = GameObject::Create("Background");
  f.background = background->AddComponent<BackgroundControl>();
  for (int i = 0; i < 2; ++i) {
    GameObject* tile = GameObject::Create(i == 0 ? "Tile0" : "Tile1", background->transform());
    // The tiles start side by side, at x 0 and one tile width further on, with their upper edge at
    // 1.3.
    tile->transform()->SetPosition({static_cast<float>(i) * BattleArt::TILE_WIDTH,
                                    1.3f - BattleArt::TILE_HEIGHT * 0.5f, 0.0f});
    auto* sprite = tile->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(BattleArt::GroundTile());
    // In front of the sky at -3000 and behind anything with a higher order.
    sprite->SetSortingOrder(-2000);
    f.background->listBgTile.push_back(tile->transform());
  }

  GameObject* battle = GameObject::Create("Battle");
  // The start-up root's pools serve the field when there is one; a field standing alone (the
  // simulator, tests) brings its own.
  f.pools = ObjectPoolManager::Instance();
  if (!f.pools) {
    f.pools = battle->AddComponent<ObjectPoolManager>();
    // The pools have to be described before the manager starts. The scale counts only here: when a
    // manager already exists, poolScale has no effect.
    ConfigureBattlePools(*f.pools, options.poolScale);
  }
  f.controller = battle->AddComponent<BattleController>();
  f.controller->trAllySpawn = f.allySpawn;
  f.controller->trEnemySpawn = f.enemySpawn;
  f.controller->trStadium = f.stadium;
  f.inGame = battle->AddComponent<InGameManager>();
  f.inGame->battleController = f.controller;
  f.inGame->runStartSequence = options.startSequence;

  if (options.hud) {
    // The cards show the units' portraits; the start-up's picture manager holds them, or the
    // battle's own one when the field stands alone.
    ResManager* res = ResManager::Instance();
    if (!res) res = battle->AddComponent<ResManager>();
    // Runs for a reused manager as well, and before the interface is built.
    RegisterUnitProfiles(*res);
    f.ui = BuildBattleHud(f.camera);
  }
  // The ui pointer stays null when the interface was not asked for, so callers must check it.
  return f;
}
