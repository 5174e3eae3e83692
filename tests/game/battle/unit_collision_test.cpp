// Push capsules lead back to their push-apart component through a table kept as units are made
// and destroyed; a capsule of a destroyed unit, or one no unit owns, leads nowhere.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "game/battle/unit_collision.h"
#include "tests/support/fixtures.h"

namespace {
using engine::CapsuleCollider2D;
using engine::GameObject;

class UnitCollisionTableTest : public velmora::test::WorldTest {};

TEST_F(UnitCollisionTableTest, EveryCapsuleFindsItsOwnerUntilTheOwnerGoes) {
  // Enough units for the table to grow several times.
  std::vector<GameObject*> objects;
  std::vector<CapsuleCollider2D*> capsules;
  std::vector<UnitCollision*> owners;
  for (int i = 0; i < 300; ++i) {
    GameObject* go = GameObject::Create("unit");
    capsules.push_back(go->AddComponent<CapsuleCollider2D>());
    owners.push_back(go->AddComponent<UnitCollision>());
    objects.push_back(go);
  }
  CapsuleCollider2D* stray = GameObject::Create("stray")->AddComponent<CapsuleCollider2D>();
  for (size_t i = 0; i < capsules.size(); ++i) ASSERT_EQ(UnitCollision::OfCollider(capsules[i]), owners[i]);
  EXPECT_EQ(UnitCollision::OfCollider(stray), nullptr);
  EXPECT_EQ(UnitCollision::OfCollider(nullptr), nullptr);

  for (size_t i = 0; i < objects.size(); i += 3) engine::DestroyImmediate(objects[i]);
  // The destroyed units' capsules are still in memory until the frame ends.
  for (size_t i = 0; i < capsules.size(); ++i)
    ASSERT_EQ(UnitCollision::OfCollider(capsules[i]), i % 3 == 0 ? nullptr : owners[i]) << i;
  Frames(1);
  for (size_t i = 1; i < capsules.size(); i += 3) ASSERT_EQ(UnitCollision::OfCollider(capsules[i]), owners[i]);
}

}  // namespace
