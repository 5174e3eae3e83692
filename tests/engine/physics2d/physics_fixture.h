/*
 * Gives 2D physics tests a clean start and short ways to put one collider on one new object. The
 * collider helpers all go through Place, then set the shape and the trigger flag on the added
 * component, so a test can build its scene in a few lines and then advance it with FixedStep.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "engine/physics2d/physics2d.h"
#include "tests/support/fixtures.h"

namespace velmora::test {

// A fresh world with default physics settings, and helpers that place colliders.
class PhysicsTest : public WorldTest {
 protected:
  // The settings and layer names are reached through static calls, not through the world, so
  // values left by an earlier test could otherwise leak in.
  void SetUp() override {
    WorldTest::SetUp();
    engine::Physics2D::ResetSettings();
    engine::LayerMask::ResetLayerNames();
  }
  // The world goes first, so its objects are torn down under the settings the test chose.
  void TearDown() override {
    WorldTest::TearDown();
    engine::Physics2D::ResetSettings();
    engine::LayerMask::ResetLayerNames();
  }

  // The position is local: under an unturned, unscaled parent at (1, 0.5), a pos of (0.25, 0)
  // lands at (1.25, 0.5).
  static engine::GameObject* Place(const std::string& name, engine::Vector2 pos,
                                   engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({pos.x, pos.y, 0.0f});
    return go;
  }
  static engine::CircleCollider2D* Circle(const std::string& name, engine::Vector2 pos, float r,
                                          bool trigger = false) {
    auto* c = Place(name, pos)->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(r);
    c->SetIsTrigger(trigger);
    return c;
  }
  static engine::BoxCollider2D* Box(const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size, bool trigger = false) {
    auto* c = Place(name, pos)->AddComponent<engine::BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
  }
  static engine::CapsuleCollider2D* Capsule(const std::string& name, engine::Vector2 pos,
                                            engine::Vector2 size,
                                            engine::CapsuleDirection2D dir =
                                                engine::CapsuleDirection2D::Vertical,
                                            bool trigger = false) {
    auto* c = Place(name, pos)->AddComponent<engine::CapsuleCollider2D>();
    c->SetSize(size);
    c->SetDirection(dir);
    c->SetIsTrigger(trigger);
    return c;
  }
  // Keeps order and duplicates, so comparing with a literal list also checks the order of the
  // colliders. Entries must not be null.
  static std::vector<std::string> NamesOf(const std::vector<engine::Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->name());
    return out;
  }
  // One frame holding exactly one fixed step.
  void FixedStep() { Frame(0.02); }
};

}  // namespace velmora::test
