/*
 * Builds the splash, main and battle scenes in code and registers their builders by name. The
 * first two share a camera and a backdrop canvas, and the battle scene is left to
 * BuildBattlefield. The main scene also creates the root object with the managers, and later
 * scenes rely on it: the battle music plays through the sound manager made there. Registration
 * only hands over the builders, so no scene object is created until one of them is called.
 */
#include "content/scenes/scenes.h"

#include "content/audio/sounds.h"
#include "content/battle/battlefield.h"
#include "content/battle/pool_config.h"
#include "content/battle/unit_portrait.h"
#include "content/scenes/scene_art.h"
#include "content/screens/popup_layer.h"
#include "content/screens/screen_layout.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/res_manager.h"
#include "game/app/startup/dont_destroy_object.h"
#include "game/app/startup/game_manager.h"
#include "game/app/startup/game_scene_manager.h"
#include "game/app/startup/splash_ui.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/data/language_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/online/client/local_time_check_manager.h"
#include "game/online/client/network_manager.h"
#include "game/online/client/time_manager.h"
#include "game/online/services/ad_mediation_manager.h"
#include "game/online/services/analytics_manager.h"
#include "game/online/services/game_social_manager.h"
#include "game/online/services/local_notification_manager.h"
#include "game/online/services/push_service_manager.h"
#include "game/screens/sound_manager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
namespace palette = screens::palette;

// The same colour as the top of the backdrop's sky, so the camera's clear colour matches the
// picture.
constexpr engine::Color kNight = engine::Color::FromHex(0x1A2444);

void Camera(engine::Color background) {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition({0.0f, 0.0f, -10.0f});
  go->AddComponent<engine::Camera>()->SetBackgroundColor(background);
}

// A full-screen canvas with the night backdrop; answers the canvas's transform.
engine::Transform* BackdropCanvas(const char* name) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>();
  screens::Picture("Backdrop", go->transform(), screens::kStretch, {0, 0}, {0, 0},
                   scene_art::Backdrop());
  return go->transform();
}

// Adds a new group on each call, so use it once per node. Its alpha applies to the node and all
// its children together.
engine::CanvasGroup* Group(engine::Transform* t) {
  return t->gameObject()->AddComponent<engine::CanvasGroup>();
}

}  // namespace

// Builds the logo and the title as separate nodes, each with a group of its own, so that SplashUI
// can move and fade them independently.
void BuildSplashScene() {
  Camera(kNight);
  engine::Transform* canvas = BackdropCanvas("SplashCanvas");
  auto* splash = canvas->gameObject()->AddComponent<SplashUI>();

  engine::RectTransform* logo =
      screens::Node("Logo", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {0, 90}, {460, 460});
  screens::Picture("Crest", logo, screens::kStretch, {0, 0}, {0, 0}, scene_art::Crest());
  splash->rtLogo = logo;
  splash->cgLogo = Group(logo);
  // Both groups start invisible: until their alpha is raised, the scene shows only the backdrop.
  splash->cgLogo->SetAlpha(0.0f);

  engine::RectTransform* title =
      screens::Node("Title", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {0, -230}, {1200, 240});
  screens::Label("Name", title, screens::kTop, {0, -60}, {1200, 130}, "VELMORA",
                 {118, palette::kGoldText});
  screens::Label("Tagline", title, screens::kTop, {0, -170}, {1200, 70}, "끝없는 군단 디펜스",
                 {48, palette::kDimText});
  splash->cgTitle = Group(title);
  splash->cgTitle->SetAlpha(0.0f);
}

// The crest and name have no canvas group here and are visible at once, behind whatever the
// managers do during start-up.
void BuildMainScene() {
  Camera(kNight);
  engine::Transform* canvas = BackdropCanvas("MainCanvas");
  screens::Picture("Crest", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {0, 120}, {360, 360},
                   scene_art::Crest());
  screens::Label("Name", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {0, -130}, {1200, 120}, "VELMORA",
                 {96, palette::kGoldText});

  // The start-up root: every long-lived manager, kept across scene changes by its sequence.
  engine::ConstructionScope scope;
  GameObject* root = GameObject::Create("DontDestroyObject");
  root->AddComponent<DontDestroyObject>();
  root->AddComponent<GameManager>();
  root->AddComponent<GameSceneManager>();
  root->AddComponent<SpecDataManager>();
  root->AddComponent<DataManager>();
  root->AddComponent<LanguageManager>();
  root->AddComponent<SoundManager>();
  root->AddComponent<NetworkManager>();
  root->AddComponent<TimeManager>();
  root->AddComponent<LocalTimeCheckManager>();
  root->AddComponent<LocalNotificationManager>();
  root->AddComponent<GameSocialManager>();
  root->AddComponent<AnalyticsManager>();
  root->AddComponent<PushServiceManager>();
  root->AddComponent<AdMediationManager>();
  root->AddComponent<GameData>();
  // Asks for every unit type's portrait at the default size, so any that aren't cached yet are
  // painted during this build. The list is filled before the pools are configured.
  RegisterUnitProfiles(*root->AddComponent<ResManager>());
  ConfigureBattlePools(*root->AddComponent<ObjectPoolManager>());
  // Hangs below the root, so the popups live as long as the managers and not just as long as this
  // scene.
  BuildPopupLayer(root->transform());
}

void BuildGameScene() {
  BuildBattlefield();
  // The sound manager comes from the main scene's root. When this scene is built alone, as in a
  // test, there is none and the music is skipped.
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundBGM::bgm_ingame);
}

void RegisterGameScenes() {
  // The splash scene stands for the whole set: once it is registered, the other scenes and the
  // popup resources are taken as done too. Registering it elsewhere beforehand would leave them
  // all out.
  if (engine::SceneManager::HasScene(kSplashScene)) return;
  engine::SceneManager::RegisterScene(kSplashScene, BuildSplashScene);
  engine::SceneManager::RegisterScene(kMainScene, BuildMainScene);
  engine::SceneManager::RegisterScene(kGameScene, BuildGameScene);
  RegisterPopupResources();
}

}  // namespace content
