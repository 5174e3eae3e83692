#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "tests/engine/physics2d/physics_fixture.h"

using namespace engine;
using velmora::test::PhysicsTest;
using Names = std::vector<std::string>;

namespace {
constexpr auto kV = CapsuleDirection2D::Vertical;
constexpr auto kH = CapsuleDirection2D::Horizontal;

// The query most callers make: a vertical capsule 1 wide and 3 tall at the origin, not turned.
std::vector<Collider2D*> Probe(int mask = Physics2D::kAllLayers) {
  return Physics2D::OverlapCapsuleAll({0, 0}, {1, 3}, kV, 0.0f, mask);
}
}  // namespace

class OverlapQueryTest : public PhysicsTest {};

TEST_F(OverlapQueryTest, CapsuleQueryAgainstEachColliderShape) {
  Box("box", {1.0f, 0}, {1.2f, 0.2f});
  Box("boxClear", {1.2f, 0}, {1.2f, 0.2f});
  // The offset moves the circle next to the query although its object stands far away.
  auto* circle = Circle("circleByOffset", {3, 0}, 0.45f);
  circle->SetOffset({-2.1f, 0.5f});
  Capsule("capsuleOverTop", {0, 1.55f}, {4, 0.2f}, kH);
  Capsule("capsuleAboveTop", {0, 1.65f}, {4, 0.2f}, kH);
  Capsule("capsuleBeside", {0.9f, -0.5f}, {1, 3}, kV);
  Circle("trigger", {0, -1.5f}, 0.2f, /*trigger=*/true);

  EXPECT_EQ(NamesOf(Probe()),
            (Names{"box", "circleByOffset", "capsuleOverTop", "capsuleBeside", "trigger"}));
}

TEST_F(OverlapQueryTest, CollidersFollowParentsScaleAndRotation) {
  // Scaled parent: radius 0.1 counts as 0.2, so the circle 0.65 from the axis is reached.
  GameObject* scaled = Place("scaled", {10, 0});
  scaled->transform()->SetLocalScale({2, 2, 1});
  Place("scaledChild", {-4.675f, 0}, scaled->transform())
      ->AddComponent<CircleCollider2D>()
      ->SetRadius(0.1f);
  // Turned parent: a 3.2-wide box turned a quarter stands upright, clear of the query.
  GameObject* turned = Place("turned", {2, 0});
  turned->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  Place("turnedChild", {0, 0}, turned->transform())->AddComponent<BoxCollider2D>()->SetSize({3.2f, 0.2f});
  // The same box unturned reaches the query.
  Place("flatChild", {0, 0}, Place("flat", {2, 0})->transform())
      ->AddComponent<BoxCollider2D>()
      ->SetSize({3.2f, 0.2f});

  EXPECT_EQ(NamesOf(Probe()), (Names{"scaledChild", "flatChild"}));

  // Moving the parent moves the child's collider with it.
  scaled->transform()->SetLocalPosition({20, 0, 0});
  EXPECT_EQ(NamesOf(Probe()), (Names{"flatChild"}));
}

TEST_F(OverlapQueryTest, QueryAngleTurnsTheCapsule) {
  Circle("right", {1.9f, 0}, 0.45f);
  Circle("up", {0, 1.9f}, 0.45f);
  EXPECT_EQ(NamesOf(Physics2D::OverlapCapsuleAll({0, 0}, {1, 3}, kV, 0.0f)), (Names{"up"}));
  EXPECT_EQ(NamesOf(Physics2D::OverlapCapsuleAll({0, 0}, {1, 3}, kV, 90.0f)), (Names{"right"}));
  EXPECT_EQ(NamesOf(Physics2D::OverlapCapsuleAll({0, 0}, {3, 1}, kH, 0.0f)), (Names{"right"}));
}

TEST_F(OverlapQueryTest, ResultsComeInCreationOrderWhateverThePlace) {
  Circle("first", {0.3f, 1.0f}, 0.2f);
  Circle("second", {-0.3f, -1.0f}, 0.2f);
  auto* third = Circle("third", {0.0f, 0.0f}, 0.2f);
  Circle("fourth", {0.0f, 0.5f}, 0.2f);
  const Names expected{"first", "second", "third", "fourth"};
  EXPECT_EQ(NamesOf(Probe()), expected);

  // Switching a collider off and on again keeps its place.
  third->SetEnabled(false);
  EXPECT_EQ(NamesOf(Probe()), (Names{"first", "second", "fourth"}));
  third->SetEnabled(true);
  EXPECT_EQ(NamesOf(Probe()), expected);

  // Every way of answering gives the same order.
  Physics2D::SetAutoSyncTransforms(false);
  Physics2D::SyncTransforms();
  EXPECT_EQ(NamesOf(Probe()), expected);
  Physics2D::SetBroadPhase(BroadPhase2D::BruteForce);
  EXPECT_EQ(NamesOf(Probe()), expected);
}

TEST_F(OverlapQueryTest, LayerMasksSelectLayers) {
  ASSERT_TRUE(LayerMask::SetLayerName(8, "Unit"));
  ASSERT_TRUE(LayerMask::SetLayerName(9, "Wall"));
  Circle("unit", {0, 0}, 0.2f)->gameObject()->SetLayer(LayerMask::NameToLayer("Unit"));
  Circle("wall", {0, 0.5f}, 0.2f)->gameObject()->SetLayer(9);
  Circle("default", {0, -0.5f}, 0.2f);
  Circle("layer31", {0, 1.0f}, 0.2f)->gameObject()->SetLayer(31);

  EXPECT_EQ(NamesOf(Probe(LayerMask::GetMask("Unit"))), (Names{"unit"}));
  EXPECT_EQ(NamesOf(Probe(LayerMask::GetMask({"Wall", "Unit"}))), (Names{"unit", "wall"}));
  EXPECT_EQ(NamesOf(Probe(static_cast<int>(1u << 31))), (Names{"layer31"}));
  EXPECT_EQ(NamesOf(Probe()), (Names{"unit", "wall", "default", "layer31"}));
  EXPECT_TRUE(Probe(LayerMask::kNothing).empty());

  // An unknown name adds nothing and is reported once.
  EXPECT_EQ(LayerMask::GetMask({"Unit", "Units"}), 1 << 8);
  EXPECT_EQ(LayerMask::GetMask("Units"), 0);
  EXPECT_EQ(log().Errors(), (std::vector<std::string>{"Unknown physics layer: Units"}));
}

TEST_F(OverlapQueryTest, LayerTableRules) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
  EXPECT_FALSE(LayerMask::SetLayerName(-1, "Neg"));
  EXPECT_TRUE(LayerMask::SetLayerName(8, "Unit"));
  EXPECT_FALSE(LayerMask::SetLayerName(9, "Unit")) << "one name, one layer";
  EXPECT_EQ(LayerMask::LayerToName(8), "Unit");
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(log().Errors().size(), 3u);
}

TEST_F(OverlapQueryTest, OnlyCollidersTakingPartAreFound) {
  Circle("disabled", {0, 0}, 0.2f)->SetEnabled(false);
  Circle("inactive", {0, 0}, 0.2f)->gameObject()->SetActive(false);
  GameObject* parent = Place("parent", {0, 0});
  Place("childOfInactive", {0, 0}, parent->transform())->AddComponent<CircleCollider2D>();
  parent->SetActive(false);
  auto* doomed = Circle("doomed", {0, 0}, 0.2f);
  Circle("kept", {0, 0}, 0.2f);

  Destroy(doomed->gameObject());  // gone from physics now, from the world at the frame's end
  EXPECT_EQ(NamesOf(Probe()), (Names{"kept"}));
  parent->SetActive(true);
  EXPECT_EQ(NamesOf(Probe()), (Names{"childOfInactive", "kept"}));
}

TEST_F(OverlapQueryTest, WithoutAutoSyncQueriesSeeTheLastStep) {
  Physics2D::SetAutoSyncTransforms(false);
  auto* mover = Circle("mover", {5, 0}, 0.2f);
  EXPECT_TRUE(Probe().empty());
  mover->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(Probe().empty()) << "still where the last sync saw it";
  FixedStep();
  EXPECT_EQ(NamesOf(Probe()), (Names{"mover"}));

  mover->transform()->SetLocalPosition({5, 0, 0});
  Physics2D::SyncTransforms();
  EXPECT_TRUE(Probe().empty());

  // A collider enabled since the last step is found where it was enabled.
  Circle("fresh", {0, 0}, 0.2f);
  EXPECT_EQ(NamesOf(Probe()), (Names{"fresh"}));

  // With automatic syncing a move is seen at once.
  Physics2D::SetAutoSyncTransforms(true);
  mover->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(NamesOf(Probe()), (Names{"mover", "fresh"}));
}

TEST_F(OverlapQueryTest, OtherQueryShapes) {
  Box("box", {2, 0}, {1, 1});
  Circle("circle", {0, 1.7f}, 0.5f);
  EXPECT_EQ(NamesOf(Physics2D::OverlapCircleAll({0, 0}, 1.6f)), (Names{"box", "circle"}));
  EXPECT_EQ(NamesOf(Physics2D::OverlapCircleAll({0, 0}, 1.4f)), (Names{"circle"}));
  EXPECT_EQ(NamesOf(Physics2D::OverlapBoxAll({0, 0}, {3.2f, 0.2f}, 0.0f)), (Names{"box"}));
  EXPECT_EQ(NamesOf(Physics2D::OverlapBoxAll({0, 0}, {3.2f, 0.2f}, 90.0f)), (Names{"circle"}));
}

// The grid must find exactly what testing every collider finds, for queries and for trigger
// contacts, also with huge colliders, far-away ones and a grid forced to coarsen.
TEST_F(OverlapQueryTest, GridAgreesWithExhaustiveTests) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-12.0f, 12.0f);
  std::uniform_real_distribution<float> size(0.05f, 1.5f);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::vector<Collider2D*> all;
  for (int i = 0; i < 240; ++i) {
    GameObject* go = Place("c" + std::to_string(i), {pos(rng), pos(rng)});
    if (i % 5 == 0) go->transform()->SetLocalEulerAngles({0, 0, angle(rng)});
    Collider2D* c = nullptr;
    switch (i % 3) {
      case 0: {
        auto* b = go->AddComponent<BoxCollider2D>();
        b->SetSize({size(rng), size(rng)});
        c = b;
        break;
      }
      case 1: {
        auto* r = go->AddComponent<CircleCollider2D>();
        r->SetRadius(size(rng) * 0.5f);
        c = r;
        break;
      }
      default: {
        auto* p = go->AddComponent<CapsuleCollider2D>();
        p->SetSize({size(rng), size(rng) * 2.0f});
        p->SetDirection(i % 2 ? kV : kH);
        c = p;
      }
    }
    c->SetIsTrigger(i % 2 == 0);
    all.push_back(c);
  }
  all.push_back(Box("floor", {0, -11}, {200, 1}, true));          // too big for the cells
  all.push_back(Circle("faraway", {1e6f, 1e6f}, 0.5f, true));      // spreads the grid out
  Physics2D::SetGridCellSize(0.25f);

  std::vector<Names> gridAnswers;
  Physics2D::SetAutoSyncTransforms(false);
  Physics2D::Step();
  for (int q = 0; q < 40; ++q) {
    std::mt19937 qr(100 + q);
    const Vector2 at{pos(qr), pos(qr)};
    gridAnswers.push_back(NamesOf(Physics2D::OverlapCapsuleAll(at, {1, 3}, kV, angle(qr))));
  }
  Physics2D::SetBroadPhase(BroadPhase2D::BruteForce);
  for (int q = 0; q < 40; ++q) {
    std::mt19937 qr(100 + q);
    const Vector2 at{pos(qr), pos(qr)};
    EXPECT_EQ(NamesOf(Physics2D::OverlapCapsuleAll(at, {1, 3}, kV, angle(qr))), gridAnswers[q]);
  }

  Physics2D::SetBroadPhase(BroadPhase2D::Grid);
  Physics2D::Step();
  int touching = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      const bool expected = (all[i]->isTrigger() || all[j]->isTrigger()) &&
                            Overlap(all[i]->WorldShape(), all[j]->WorldShape());
      ASSERT_EQ(Physics2D::IsTouching(all[i], all[j]), expected) << i << " " << j;
      touching += expected;
    }
  }
  EXPECT_EQ(Physics2D::contactCount(), touching);
  EXPECT_GT(touching, 20) << "the scene should hold a fair number of contacts";
}

TEST_F(OverlapQueryTest, QueriesIntoAKeptListAnswerTheSame) {
  Collider2D* left = Box("left", {-0.4f, 0}, {0.5f, 0.5f});
  Circle("right", {0.4f, 1.0f}, 0.3f, /*trigger=*/true);
  Capsule("far", {5, 0}, {1, 3}, kV);
  std::vector<Collider2D*> kept{left, left, left};  // whatever it held is replaced
  for (bool autoSync : {true, false}) {
    Physics2D::SetAutoSyncTransforms(autoSync);
    Physics2D::Step();
    for (float x : {0.0f, 0.3f, 4.6f, 20.0f}) {
      Physics2D::OverlapCapsuleAll({x, 0}, {1, 3}, kV, 30.0f, Physics2D::kAllLayers, kept);
      EXPECT_EQ(NamesOf(kept), NamesOf(Physics2D::OverlapCapsuleAll({x, 0}, {1, 3}, kV, 30.0f)));
      const Shape2D circle = Shape2D::Circle({x, 0.5f}, 0.6f);
      Physics2D::OverlapShapeAll(circle, Physics2D::kAllLayers, kept);
      EXPECT_EQ(NamesOf(kept), NamesOf(Physics2D::OverlapShapeAll(circle)));
    }
    left->transform()->SetLocalPosition({4.5f, 0, 0});
  }
  // An invalid query shape finds nothing, and says so by an empty list.
  kept = {left};
  Physics2D::OverlapShapeAll(Shape2D{}, Physics2D::kAllLayers, kept);
  EXPECT_TRUE(kept.empty());
}

TEST_F(OverlapQueryTest, TaggedQueriesKeepOnlyThatTag) {
  Box("plain", {0, 0}, {1, 1});
  Box("taggedNear", {0.2f, 0}, {1, 1})->gameObject()->SetTag("Wanted");
  Circle("taggedTrigger", {0, 0.4f}, 0.3f, /*trigger=*/true)->gameObject()->SetTag("Wanted");
  Box("taggedFar", {9, 0}, {1, 1})->gameObject()->SetTag("Wanted");
  const Shape2D probe = Shape2D::Capsule({0, 0}, {1, 3}, kV, Shape2D::AxisFromAngle(0.0f));
  std::vector<Collider2D*> kept;
  Physics2D::OverlapShapeAll(probe, Physics2D::kAllLayers, "Wanted", kept);
  EXPECT_EQ(NamesOf(kept), (Names{"taggedNear", "taggedTrigger"}));
  Physics2D::OverlapShapeAll(probe, Physics2D::kAllLayers, "Untagged", kept);
  EXPECT_EQ(NamesOf(kept), (Names{"plain"}));
  Physics2D::OverlapShapeAll(probe, Physics2D::kAllLayers, "", kept);
  EXPECT_TRUE(kept.empty());
}

TEST_F(OverlapQueryTest, LayerChangesCountAtOnceWithoutASync) {
  Collider2D* box = Box("box", {0, 0}, {1, 1});
  Physics2D::SetAutoSyncTransforms(false);
  Physics2D::SyncTransforms();
  const int maskOf3 = 1 << 3;
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 0.5f, maskOf3).empty());
  box->gameObject()->SetLayer(3);
  EXPECT_EQ(NamesOf(Physics2D::OverlapCircleAll({0, 0}, 0.5f, maskOf3)), (Names{"box"}));
  Physics2D::SyncTransforms();
  EXPECT_EQ(NamesOf(Physics2D::OverlapCircleAll({0, 0}, 0.5f, maskOf3)), (Names{"box"}));
  box->gameObject()->SetLayer(0);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 0.5f, maskOf3).empty());

  // Contacts take the layers as the step finds them.
  Collider2D* trigger = Circle("trigger", {0, 0}, 0.5f, /*trigger=*/true);
  Physics2D::IgnoreLayerCollision(0, 3);
  trigger->gameObject()->SetLayer(3);
  Physics2D::Step();
  EXPECT_FALSE(Physics2D::IsTouching(box, trigger));
  trigger->gameObject()->SetLayer(1);
  Physics2D::Step();
  EXPECT_TRUE(Physics2D::IsTouching(box, trigger));
}

TEST_F(OverlapQueryTest, TaggedQueriesSeeTagsAndCollidersChangeBetweenThem) {
  Collider2D* a = Box("a", {0, 0}, {1, 1});
  Collider2D* b = Box("b", {0.1f, 0}, {1, 1});
  a->gameObject()->SetTag("Wanted");
  Physics2D::SetAutoSyncTransforms(false);
  Physics2D::SyncTransforms();
  const Shape2D probe = Shape2D::Circle({0, 0}, 0.5f);
  std::vector<Collider2D*> kept;
  const auto ask = [&](std::string_view tag) {
    Physics2D::OverlapShapeAll(probe, Physics2D::kAllLayers, tag, kept);
    return NamesOf(kept);
  };
  EXPECT_EQ(ask("Wanted"), (Names{"a"}));
  b->gameObject()->SetTag("Wanted");  // no sync in between
  EXPECT_EQ(ask("Wanted"), (Names{"a", "b"}));
  EXPECT_EQ(ask("Other"), (Names{}));
  a->gameObject()->SetTag("Other");
  EXPECT_EQ(ask("Other"), (Names{"a"}));
  EXPECT_EQ(ask("Wanted"), (Names{"b"}));
  // A collider that comes in before b (in creation order it is later, so it lists after it),
  // and one that leaves.
  Collider2D* c = Box("c", {0, 0.1f}, {1, 1});
  c->gameObject()->SetTag("Wanted");
  EXPECT_EQ(ask("Wanted"), (Names{"b", "c"}));
  b->SetEnabled(false);
  EXPECT_EQ(ask("Wanted"), (Names{"c"}));
  // Tagged before they had a collider: only the colliders' arrival changes anything.
  GameObject* d = Place("d", {0, -0.1f});
  GameObject* e = Place("e", {0, -0.2f});
  d->SetTag("Elsewhere");
  e->SetTag("Wanted");
  EXPECT_EQ(ask("Wanted"), (Names{"c"}));
  d->AddComponent<BoxCollider2D>();
  EXPECT_EQ(ask("Wanted"), (Names{"c"}));
  e->AddComponent<BoxCollider2D>();
  EXPECT_EQ(ask("Wanted"), (Names{"c", "e"}));
}

TEST_F(OverlapQueryTest, FrameStartSyncBringsQueriesToTheLastFramesMoves) {
  Physics2D::SetAutoSyncTransforms(false);
  Time::SetTimeScale(0.0f);  // no fixed steps: only the frame-start sync can move the colliders
  auto* mover = Circle("mover", {5, 0}, 0.2f);
  mover->transform()->SetLocalPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(Probe().empty()) << "without the setting nothing syncs between fixed steps";

  Physics2D::SetSyncTransformsAtFrameStart(true);
  EXPECT_TRUE(Physics2D::syncTransformsAtFrameStart());
  Frames(1);
  EXPECT_EQ(NamesOf(Probe()), (Names{"mover"}));
  mover->transform()->SetLocalPosition({5, 0, 0});
  EXPECT_EQ(NamesOf(Probe()), (Names{"mover"})) << "inside a frame queries see its start";
  Frames(1);
  EXPECT_TRUE(Probe().empty());

  Physics2D::ResetSettings();
  EXPECT_FALSE(Physics2D::syncTransformsAtFrameStart());
  Physics2D::SetAutoSyncTransforms(false);
  mover->transform()->SetLocalPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(Probe().empty());
  Time::SetTimeScale(1.0f);
}

// Layers that meet or not, tags, wide boxes, and colliders that move, come, go and change layer
// or tag between steps: queries through the filtered lists and the trigger step's search by
// layer answer exactly what testing every collider gives.
TEST_F(OverlapQueryTest, FilteredSearchesAgreeWithExhaustiveTests) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-8.0f, 8.0f);
  std::uniform_real_distribution<float> size(0.1f, 1.2f);
  std::uniform_int_distribution<int> pick(0, 99);
  const int layers[] = {0, 2, 5, 9};
  const char* tags[] = {"A", "B", "Untagged"};
  std::vector<Collider2D*> all;
  for (int i = 0; i < 340; ++i) {
    GameObject* go = Place("c" + std::to_string(i), {pos(rng), pos(rng)});
    Collider2D* c = nullptr;
    if (i % 4 == 0) {
      auto* r = go->AddComponent<CircleCollider2D>();
      r->SetRadius(size(rng) * 0.5f);
      c = r;
    } else if (i % 4 == 1) {
      auto* p = go->AddComponent<CapsuleCollider2D>();
      p->SetSize({size(rng), size(rng) * 2.0f});
      c = p;
    } else {
      auto* b = go->AddComponent<BoxCollider2D>();
      // Some long enough to be kept aside from the sorted boxes.
      b->SetSize(i % 29 == 0 ? Vector2{12.0f, 0.4f} : Vector2{size(rng), size(rng)});
      c = b;
    }
    // Layers 0 and 2 large enough to be searched through sorted lists, not box against box.
    go->SetLayer(i < 140 ? 0 : i < 280 ? 2 : layers[i % 4]);
    go->SetTag(tags[i % 3]);
    c->SetIsTrigger(pick(rng) < 40);
    all.push_back(c);
  }
  Physics2D::IgnoreLayerCollision(2, 2);
  Physics2D::IgnoreLayerCollision(0, 5);
  for (int l = 0; l < LayerMask::kLayerCount; ++l)
    if (l != 2) Physics2D::IgnoreLayerCollision(9, l);
  Physics2D::SetAutoSyncTransforms(false);

  const std::vector<int> masks = {Physics2D::kAllLayers, 1 << 2, (1 << 0) | (1 << 5), 1 << 9};
  // Queries see the colliders as the last sync left them, and those switched on since.
  const auto expectQueriesAgree = [&] {
    for (int q = 0; q < 12; ++q) {
      const Shape2D probe = Shape2D::Capsule({pos(rng), pos(rng)}, {1.5f, 3.0f}, kV, Shape2D::AxisFromAngle(15.0f * q));
      for (int mask : masks) {
        for (std::string_view tag : {std::string_view{}, std::string_view{"A"}}) {
          Names want;
          for (Collider2D* c : all)
            if (c->IsSimulated() && LayerMask::Contains(mask, c->layer()) && (tag.empty() || c->CompareTag(tag)) &&
                Overlap(probe, c->WorldShape()))
              want.push_back(c->name());
          std::vector<Collider2D*> got;
          if (tag.empty())
            Physics2D::OverlapShapeAll(probe, mask, got);
          else
            Physics2D::OverlapShapeAll(probe, mask, tag, got);
          ASSERT_EQ(NamesOf(got), want) << "mask " << mask << " tag " << tag;
        }
      }
    }
  };
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Physics2D::Step();
    int touching = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      for (size_t j = i + 1; j < all.size(); ++j) {
        Collider2D* a = all[i];
        Collider2D* b = all[j];
        const bool expected = a->IsSimulated() && b->IsSimulated() && (a->isTrigger() || b->isTrigger()) &&
                              !Physics2D::GetIgnoreLayerCollision(a->layer(), b->layer()) &&
                              Overlap(a->WorldShape(), b->WorldShape());
        ASSERT_EQ(Physics2D::IsTouching(a, b), expected) << a->name() << " " << b->name();
        touching += expected;
      }
    }
    EXPECT_EQ(Physics2D::contactCount(), touching);
    EXPECT_GT(touching, 30);
    expectQueriesAgree();
    if (round % 3 == 1) {
      // Only colliders on layer 2 move: what was kept for the other layers must still hold.
      for (Collider2D* c : all)
        if (c->layer() == 2 && pick(rng) < 40) c->transform()->SetLocalPosition({pos(rng), pos(rng), 0.0f});
      continue;
    }
    if (round % 3 == 2) {
      // Colliders switched off and on with no sync between: every list renumbers its members
      // or chooses them again, and queries see the change at once.
      for (Collider2D* c : all)
        if (pick(rng) < 8) c->SetEnabled(!c->enabled());
      expectQueriesAgree();
      for (Collider2D* c : all)
        if (pick(rng) < 8) c->SetEnabled(!c->enabled());
      expectQueriesAgree();
      continue;
    }
    // Between steps: some move, some switch off or on again, some change layer or tag.
    for (Collider2D* c : all) {
      const int r = pick(rng);
      if (r < 30) c->transform()->SetLocalPosition({pos(rng), pos(rng), 0.0f});
      else if (r < 36) c->SetEnabled(!c->enabled());
      else if (r < 40) c->gameObject()->SetLayer(layers[pick(rng) % 4]);
      else if (r < 44) c->gameObject()->SetTag(tags[pick(rng) % 3]);
    }
  }
}
