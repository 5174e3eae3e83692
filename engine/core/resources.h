#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;
class Transform;

// A template: a builder function that creates an object tree and answers its root. Pools, popup
// lists and Resources hold templates; instantiating one calls its builder.
struct Template {
  std::string name;
  std::function<GameObject*()> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds the template's tree under `parent` (null: at the scene root). Awake and OnEnable of the
// new components run once the whole tree is built, so the builder can wire references first.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Packaged resources: templates registered by path at start-up, and text assets read from the
// assets folder.
class Resources {
 public:
  static void Register(std::string path, Template t);
  // The template at that path, or null.
  static const Template* Load(std::string_view path);
  static bool Has(std::string_view path);
  static void ClearRegistry();

  // A text asset from the assets folder ("words/names.txt"), or nothing when it is missing.
  static std::optional<std::string> LoadText(std::string_view path);
  // The assets folder: $VELMORA_ASSETS, else the first "assets" folder found next to the
  // program or above the working folder.
  static std::string AssetsPath();
  static void SetAssetsPath(std::string path);
};

}  // namespace engine
