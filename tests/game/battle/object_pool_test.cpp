/*
 * Exercises the object pools from configuration to reuse. Tests fill the manager's lists, have the
 * pools created, then take instances and return them at once, after a delay or through their
 * marker. A pool is found by the text name of its kind, and each instance carries a marker with
 * that name and a pooled flag, which is how a return finds the right pool and how a second return
 * is recognised. Lists must be filled before the pools are created; later additions go through the
 * custom pool calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/pool_object.h"
#include "tests/support/fixtures.h"

namespace {

// Counts how often its object was enabled and disabled.
class Probe : public engine::Behaviour {
 public:
  int enables = 0;
  int disables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Builds a template whose factory makes a fresh object with a probe at each call. The name is
// captured by value because the pools may call the factory long after this function has returned.
// Without the marker flag the object comes bare, and the pool has to attach a PoolObject itself.
engine::Template Named(std::string name, bool withMarker = false) {
  return {name, [name, withMarker] {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->AddComponent<Probe>();
            if (withMarker) go->AddComponent<PoolObject>();
            return go;
          }};
}

class ObjectPoolTest : public velmora::test::WorldTest {
 protected:
  // The pools do not exist yet when this returns, which leaves room for a test to fill the lists
  // first.
  ObjectPoolManager* MakeManager() {
    manager = engine::GameObject::Create("ObjectPoolManager")->AddComponent<ObjectPoolManager>();
    return manager;
  }
  // Creates the pools at once, without running a frame.
  void Ready() { manager->CreatePools(); }
  ObjectPoolManager* manager = nullptr;
};

TEST_F(ObjectPoolTest, CreatesConfiguredPoolsWhenItStarts) {
  MakeManager();
  // The number is how many instances are made up front; the closing flag set to true fixes the
  // pool at that size, while false lets it grow.
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("group"), 3, false});
  manager->fxPoolInfo.push_back({{PoolObjectType::FX_COIN_EFFECT, Named("coin", true), 2, false}});
  manager->uiPoolInfo.push_back({UIPoolObjectType::UI_IG_UNIT_CARD, Named("card"), 1, true});
  EXPECT_FALSE(manager->IsPoolReady());
  // Here the manager's own start creates the pools, not a direct call.
  Frames(1);
  ASSERT_TRUE(manager->IsPoolReady());
  Pool* groups = manager->FindPool("UNIT_GROUP");
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->poolSize, 3);
  EXPECT_EQ(groups->IdleCount(), 3);
  ASSERT_NE(manager->FindPool("FX_COIN_EFFECT"), nullptr);
  ASSERT_NE(manager->FindPool("UI_IG_UNIT_CARD"), nullptr);
  // Idle instances are inactive, marked and kept under the manager.
  for (auto& ref : groups->availableObjStack) {
    EXPECT_FALSE(ref->gameObject()->activeSelf());
    EXPECT_TRUE(ref->isPooled);
    EXPECT_EQ(ref->poolName, "UNIT_GROUP");
    EXPECT_EQ(ref->transform()->parent(), manager->TrPool());
  }
}

TEST_F(ObjectPoolTest, DuplicateKindsAreReportedAndTheLaterEntryWins) {
  MakeManager();
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("first"), 1, false});
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("second"), 1, false});
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("third"), 1, false});
  // Across categories the name is shared too, without a report.
  manager->fxPoolInfo.push_back({{PoolObjectType::FX_DAMAGE_TEXT, Named("fx-a"), 1, false}});
  manager->projectilePoolInfo.push_back({{PoolObjectType::FX_DAMAGE_TEXT, Named("fx-b"), 1, false}});
  Ready();
  // Each pair of equal entries gets its own line, so three entries give three errors: 0 with 1, 0
  // with 2 and 1 with 2.
  EXPECT_TRUE(log().HasError("Pool 0 & 1 have the same name. Assign different names."));
  EXPECT_TRUE(log().HasError("Pool 0 & 2 have the same name. Assign different names."));
  EXPECT_TRUE(log().HasError("Pool 1 & 2 have the same name. Assign different names."));
  // The count also proves that the name shared by the FX and projectile lists added no error.
  EXPECT_EQ(log().Errors().size(), 3u);
  // A negative time means no automatic return; the instance stays out until someone hands it back.
  engine::GameObject* go = manager->GetObjectFromPool(PoolObjectType::UNIT_GROUP, nullptr, -1);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "third");
  // The two entries sit in separate lists, so the order in which the test pushed them cannot
  // decide; the FX list takes precedence over the projectile list.
  EXPECT_EQ(manager->GetObjectFromPool(PoolObjectType::FX_DAMAGE_TEXT, nullptr, -1)->name(), "fx-a");
}

TEST_F(ObjectPoolTest, TakingPlacesTheInstanceUnderItsParent) {
  MakeManager();
  manager->fxPoolInfo.push_back({{PoolObjectType::FX_COIN_EFFECT, Named("coin"), 1, false}});
  Ready();
  engine::GameObject* coin = manager->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, nullptr, -1);
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_EQ(coin->transform()->parent(), nullptr);
  EXPECT_EQ(coin->transform()->position(), engine::Vector3::zero());
  EXPECT_EQ(coin->transform()->localScale(), engine::Vector3::one());
  EXPECT_FALSE(coin->GetComponent<PoolObject>()->isPooled);

  manager->ReturnObjectToPool(coin);
  engine::GameObject* parent = engine::GameObject::Create("parent");
  // A parent that is moved and scaled tells local values from world ones: local position zero puts
  // the instance at (4, 5, 0), and its local scale stays one.
  parent->transform()->SetPosition({4, 5, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  engine::GameObject* again = manager->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, parent->transform(), -1);
  EXPECT_EQ(again, coin);  // the most recently returned instance
  EXPECT_EQ(again->transform()->parent(), parent->transform());
  EXPECT_EQ(again->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(again->transform()->localScale(), engine::Vector3::one());
  EXPECT_EQ(again->transform()->position(), engine::Vector3(4, 5, 0));
}

TEST_F(ObjectPoolTest, GrowablePoolsGrowOneAtATimeFixedOnesRunDry) {
  MakeManager();
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("group"), 0, false});
  manager->unitPoolInfo.push_back({{PoolObjectType::UNIT_ARCHOR, Named("archer"), 1, true}});
  Ready();
  Pool* groups = manager->FindPool("UNIT_GROUP");
  // The pool starts with no instances, so every take has to create one and the size counts 1, 2,
  // 3.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_NE(manager->GetObjectFromPool(PoolObjectType::UNIT_GROUP, nullptr, -1), nullptr);
    EXPECT_EQ(groups->poolSize, i);
  }
  EXPECT_NE(manager->GetObjectFromPool(PoolObjectType::UNIT_ARCHOR, nullptr, -1), nullptr);
  // The one instance is out and the pool is fixed, so the caller gets null and must be ready for
  // it.
  EXPECT_EQ(manager->GetObjectFromPool(PoolObjectType::UNIT_ARCHOR, nullptr, -1), nullptr);
  EXPECT_EQ(manager->FindPool("UNIT_ARCHOR")->poolSize, 1);
}

TEST_F(ObjectPoolTest, ReturningTwiceChangesNothing) {
  MakeManager();
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("group"), 1, false});
  Ready();
  engine::GameObject* go = manager->GetObjectFromPool(PoolObjectType::UNIT_GROUP, nullptr, -1);
  Probe* probe = go->GetComponent<Probe>();
  // Instances were already disabled when the pool stored them, so only the difference from this
  // count matters.
  int disables = probe->disables;
  manager->ReturnObjectToPool(go);
  manager->ReturnObjectToPool(go);
  Pool* pool = manager->FindPool("UNIT_GROUP");
  // A second entry for the same object would later hand it to two callers at once.
  EXPECT_EQ(pool->IdleCount(), 1);
  EXPECT_EQ(probe->disables, disables + 1);
  EXPECT_EQ(go->transform()->parent(), manager->TrPool());
  // Two takes give one instance and then a new one, never the same one twice.
  engine::GameObject* a = manager->GetObjectFromPool(PoolObjectType::UNIT_GROUP, nullptr, -1);
  engine::GameObject* b = manager->GetObjectFromPool(PoolObjectType::UNIT_GROUP, nullptr, -1);
  EXPECT_EQ(a, go);
  EXPECT_NE(b, go);
}

TEST_F(ObjectPoolTest, ErrorLines) {
  MakeManager();
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("group"), 1, false});
  manager->projectilePoolInfo.push_back({{PoolObjectType::PROJECTILE_ARROW, Named("arrow"), 1, false}});
  Ready();
  EXPECT_EQ(manager->GetObjectFromPool("NO_SUCH_POOL", engine::Vector3::zero()), nullptr);
  EXPECT_TRUE(log().HasError("Invalid pool name specified: NO_SUCH_POOL"));
  EXPECT_EQ(manager->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, nullptr, -1), nullptr);
  EXPECT_TRUE(log().HasError("Invalid pool name specified: FX_COIN_EFFECT"));
  EXPECT_EQ(manager->GetUIFromPool(UIPoolObjectType::UI_REWARD_ITEM, nullptr, -1), nullptr);
  EXPECT_TRUE(log().HasError("Invalid pool name specified: UI_REWARD_ITEM"));

  // An instance handed to the wrong pool is refused.
  engine::GameObject* arrow = manager->GetObjectFromPool(PoolObjectType::PROJECTILE_ARROW, nullptr, -1);
  // Goes to the pool directly, since the manager would look up the pool by the marker's name and
  // never choose a wrong one.
  manager->FindPool("UNIT_GROUP")->ReturnObjectToPool(arrow->GetComponent<PoolObject>());
  EXPECT_TRUE(log().HasError("Trying to add object to incorrect pool PROJECTILE_ARROW UNIT_GROUP"));
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(manager->FindPool("UNIT_GROUP")->IdleCount(), 1);

  // Objects from no pool, or from a pool that is gone, are ignored quietly.
  log().Clear();
  engine::GameObject* stray = engine::GameObject::Create("stray");
  manager->ReturnObjectToPool(stray);
  // The first return had no marker at all; this one has a marker whose name matches no pool, and
  // the call after it passes null.
  stray->AddComponent<PoolObject>()->poolName = "GONE";
  manager->ReturnObjectToPool(stray);
  manager->ReturnObjectToPool(nullptr);
  EXPECT_TRUE(stray->activeSelf());
  EXPECT_TRUE(log().Errors().empty());
}

TEST_F(ObjectPoolTest, TimedReturnWaitsGameTime) {
  MakeManager();
  manager->fxPoolInfo.push_back({{PoolObjectType::FX_DAMAGE_TEXT, Named("text"), 1, false}});
  Ready();
  engine::GameObject* go = manager->GetObjectFromPool(PoolObjectType::FX_DAMAGE_TEXT, nullptr, 0.5f);
  // The test world runs 60 frames a second, so half a second is 30 frames: still out after 29,
  // back on the next.
  Frames(29);
  EXPECT_TRUE(go->activeSelf());
  Frames(1);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(go->GetComponent<PoolObject>()->isPooled);
  go = manager->GetObjectFromPool(PoolObjectType::FX_DAMAGE_TEXT, nullptr, -1);
  // The delay can also be given on return; the instance stays active and usable until the 60
  // frames have passed.
  manager->ReturnObjectToPool(go, 1.0f);
  Frames(59);
  EXPECT_TRUE(go->activeSelf());
  Frames(1);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(ObjectPoolTest, CustomPoolReplacesOneOfTheSameName) {
  MakeManager();
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("old"), 1, false});
  Ready();
  // Replaces a pool that already holds an idle instance; the next take must come from the new
  // template, not from that leftover.
  manager->AddCustomPool(PoolInfo{PoolObjectType::UNIT_GROUP, Named("new"), 1, false});
  manager->AddCustomPool(UIPoolInfo{UIPoolObjectType::UI_UNIT_ARCHOR, Named("figure"), 0, false});
  EXPECT_EQ(manager->GetObjectFromPool(PoolObjectType::UNIT_GROUP, nullptr, -1)->name(), "new");
  EXPECT_EQ(manager->GetUIFromPool(UIPoolObjectType::UI_UNIT_ARCHOR, nullptr, -1)->name(), "figure");
  // A value without an enumerator is named by its number.
  EXPECT_EQ(PoolObjectTypeName(static_cast<PoolObjectType>(777)), "777");
}

TEST_F(ObjectPoolTest, MarkerReturnsItsObject) {
  MakeManager();
  manager->poolInfo.push_back({PoolObjectType::UNIT_GROUP, Named("group", true), 1, false});
  Ready();
  engine::GameObject* go = manager->GetObjectFromPool(PoolObjectType::UNIT_GROUP, nullptr, -1);
  // Called by hand in place of the engine's particle callback; the marker alone must find the way
  // back to its pool.
  go->GetComponent<PoolObject>()->OnParticleSystemStopped();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(manager->FindPool("UNIT_GROUP")->IdleCount(), 1);
}

}  // namespace
