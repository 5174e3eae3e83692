#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"
#include "game/app/game_object_singleton.h"

// Named pictures packed together.
class SpriteAtlas {
 public:
  void Add(std::string name, std::shared_ptr<engine::Sprite> sprite) {
    sprites_[std::move(name)] = std::move(sprite);
  }
  // The picture of that name, or null.
  std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
  }
  size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites_;
};

// The icon atlas.
class ImageManager : public GameObjectSingleton<ImageManager> {
 public:
  // The picture "icon_<id>" of the atlas, or null.
  std::shared_ptr<engine::Sprite> GetBossIconSprite(int id) const {
    return iconAtlas.GetSprite("icon_" + std::to_string(id));
  }

  SpriteAtlas iconAtlas;
};
