/*
 * Checks the single-instance rule of GameObjectSingleton on a small test component. The first one
 * attached becomes Instance(); a later one is logged as an error and left alive without taking the
 * place. Instance() returns to null once its holder is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "game/app/game_object_singleton.h"
#include "tests/support/fixtures.h"

using engine::GameObject;

namespace {
class DataManager : public GameObjectSingleton<DataManager> {
 public:
  int attached = 0, detached = 0;

 protected:
  void OnAttached() override { ++attached; }
  void OnDetached() override { ++detached; }
};

class Spy : public engine::Behaviour {
 public:
  static inline int awoken = 0;

 protected:
  void Awake() override { ++awoken; }
};
}  // namespace

class SingletonTest : public velmora::test::WorldTest {};

TEST_F(SingletonTest, SecondInstanceIsRefusedAndTheFirstStays) {
  EXPECT_EQ(DataManager::Instance(), nullptr);
  EXPECT_FALSE(DataManager::Loaded());
  // Registration happens inside AddComponent: Instance() and the attached count are read with no
  // frame run in between.
  auto* first = GameObject::Create("a")->AddComponent<DataManager>();
  EXPECT_EQ(DataManager::Instance(), first);
  EXPECT_TRUE(DataManager::Loaded());
  EXPECT_EQ(first->attached, 1);

  auto* second = GameObject::Create("b")->AddComponent<DataManager>();
  EXPECT_EQ(DataManager::Instance(), first);
  EXPECT_TRUE(log().HasError("DataManager is already attached"));
  EXPECT_TRUE(second->IsAlive()) << "the newcomer stays alive";

  // Destroying the refused one changes nothing; destroying the instance clears it.
  engine::Destroy(second->gameObject());
  // The frame lets the pending destruction finish before Instance() is read.
  Frame(0.0);
  EXPECT_EQ(DataManager::Instance(), first);
  engine::Destroy(first->gameObject());
  Frame(0.0);
  EXPECT_EQ(DataManager::Instance(), nullptr);
}

TEST_F(SingletonTest, SetAsSingletonIsRefusedWithoutMultiInstance) {
  GameObject* go = GameObject::Create("a");
  auto* m = go->AddComponent<DataManager>();
  // The call is refused even though this object already holds the instance, and the refusal leaves
  // m in place.
  GameObjectSingleton<DataManager>::SetAsSingleton(go, false);
  EXPECT_TRUE(log().HasError("DataManager : AllowMultiInstance is false"));
  EXPECT_EQ(DataManager::Instance(), m);
}

