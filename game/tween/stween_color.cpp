/*
 * Writes the tweened color to a graphic, else to a sprite, both cached by Find.
 */
#include "game/tween/stween_color.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

void STweenColor::Start() {
  Find();
}

void STweenColor::Find() {
  graphic_ = GetComponent<engine::Graphic>();
  sprite_ = GetComponent<engine::SpriteRenderer>();
  // Set even when neither exists, so the lookup is not repeated on each write.
  found_ = true;
}

void STweenColor::PlayTween() {
  STweenBase::PlayTween();
  UpdateValue(start);
}

void STweenColor::UpdateValue(engine::Color value) {
  if (!found_) Find();  // played before the first frame of the component
  if (engine::Graphic* graphic = graphic_.get()) {
    graphic->SetColor(value);
  } else if (engine::SpriteRenderer* sprite = sprite_.get()) {
    sprite->SetColor(value);
  }
}
