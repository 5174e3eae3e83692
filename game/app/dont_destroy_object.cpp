/*
 * Replaces the base's logged refusal with immediate destruction, returning before the base step.
 */
#include "game/app/dont_destroy_object.h"

void DontDestroyObject::AttachSingleton() {
  if (Instance() != nullptr) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  GameObjectSingleton<DontDestroyObject>::AttachSingleton();
}
