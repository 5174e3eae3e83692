// Colliders keep their shape while nothing above them changes, and the trigger step keeps its
// grid while no box moved. Whatever changes, the kept shape must be the one composed afresh,
// and queries and contacts must follow.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "tests/engine/physics2d/physics_fixture.h"

namespace {
using namespace engine;
using velmora::test::PhysicsTest;
using velmora::test::SameBits;

bool SameShape(const Shape2D& a, const Shape2D& b) {
  return a.kind == b.kind && a.valid == b.valid && SameBits(a.p0, b.p0) && SameBits(a.p1, b.p1) &&
         SameBits(a.radius, b.radius) && SameBits(a.center, b.center) && SameBits(a.axisX, b.axisX) &&
         SameBits(a.axisY, b.axisY) && SameBits(a.half, b.half) && SameBits(a.bounds, b.bounds);
}

// The shape composed from nothing: a copy of the collider on a new object in the same place.
Shape2D Fresh(const Collider2D* c) {
  GameObject* twin = GameObject::Create("twin", c->transform()->parent());
  Transform* t = twin->transform();
  t->SetLocalPosition(c->transform()->localPosition());
  t->SetLocalRotation(c->transform()->localRotation());
  t->SetLocalScale(c->transform()->localScale());
  Collider2D* copy = nullptr;
  if (auto* b = dynamic_cast<const BoxCollider2D*>(c)) {
    auto* n = twin->AddComponent<BoxCollider2D>();
    n->SetSize(b->size());
    copy = n;
  } else if (auto* r = dynamic_cast<const CircleCollider2D*>(c)) {
    auto* n = twin->AddComponent<CircleCollider2D>();
    n->SetRadius(r->radius());
    copy = n;
  } else if (auto* p = dynamic_cast<const CapsuleCollider2D*>(c)) {
    auto* n = twin->AddComponent<CapsuleCollider2D>();
    n->SetSize(p->size());
    n->SetDirection(p->direction());
    copy = n;
  }
  copy->SetOffset(c->offset());
  Shape2D s = copy->WorldShape();
  DestroyImmediate(twin);
  return s;
}

class ShapeCacheTest : public PhysicsTest {
 public:
  GameObject* top = nullptr;
  GameObject* mid = nullptr;
  BoxCollider2D* box = nullptr;
  CircleCollider2D* circle = nullptr;
  CapsuleCollider2D* capsule = nullptr;

 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    top = Place("top", {1.0f, 0.5f});
    mid = Place("mid", {0.25f, 0.0f}, top->transform());
    box = Place("box", {0.0f, 0.0f}, mid->transform())->AddComponent<BoxCollider2D>();
    circle = Place("circle", {0.5f, 0.0f}, mid->transform())->AddComponent<CircleCollider2D>();
    capsule = Place("capsule", {-3.0f, 0.0f}, top->transform())->AddComponent<CapsuleCollider2D>();
    box->SetIsTrigger(true);
    Physics2D::SetAutoSyncTransforms(false);
  }

  void ExpectFresh(const std::string& what) {
    for (Collider2D* c : std::vector<Collider2D*>{box, circle, capsule})
      EXPECT_TRUE(SameShape(c->WorldShape(), Fresh(c))) << what << ": " << c->name();
  }
};

TEST_F(ShapeCacheTest, KeptShapesFollowEveryChange) {
  const std::vector<std::pair<const char*, std::function<void(ShapeCacheTest&)>>> changes = {
      {"top moved", [](auto& f) { f.top->transform()->SetLocalPosition({3.0f, -1.0f, 0.0f}); }},
      {"mid turned", [](auto& f) { f.mid->transform()->SetLocalEulerAngles({0, 0, 40.0f}); }},
      {"top scaled", [](auto& f) { f.top->transform()->SetLocalScale({2.0f, -0.5f, 1.0f}); }},
      {"box moved itself", [](auto& f) { f.box->transform()->Translate({0.1f, 0.2f, 0.0f}); }},
      {"box offset", [](auto& f) { f.box->SetOffset({0.3f, -0.1f}); }},
      {"box size", [](auto& f) { f.box->SetSize({2.0f, 0.25f}); }},
      {"circle radius", [](auto& f) { f.circle->SetRadius(1.25f); }},
      {"capsule size", [](auto& f) { f.capsule->SetSize({0.5f, 3.0f}); }},
      {"capsule direction", [](auto& f) { f.capsule->SetDirection(CapsuleDirection2D::Horizontal); }},
      {"circle to another parent", [](auto& f) { f.circle->transform()->SetParent(f.top->transform(), false); }},
      {"mid to the root, keeping its place", [](auto& f) { f.mid->transform()->SetParent(nullptr, true); }},
      {"mid moved at the root", [](auto& f) { f.mid->transform()->SetPosition({-2.0f, 2.0f, 0.0f}); }},
  };
  ExpectFresh("start");
  for (const auto& [what, apply] : changes) {
    Physics2D::SyncTransforms();  // every collider keeps its shape now
    apply(*this);
    ExpectFresh(what);
  }
}

TEST_F(ShapeCacheTest, QueriesAndContactsFollowWhatMovedSinceTheLastStep) {
  const auto probe = [] {
    return NamesOf(Physics2D::OverlapCapsuleAll({10.0f, 0.0f}, {1.0f, 1.0f}, CapsuleDirection2D::Vertical, 0.0f));
  };
  Physics2D::Step();
  EXPECT_TRUE(probe().empty());
  // A step with nothing moved keeps everything as it was.
  Physics2D::Step();
  EXPECT_TRUE(probe().empty());
  EXPECT_FALSE(Physics2D::IsTouching(box, capsule));

  // The parent of two colliders moves onto the probe: found after the next sync, not before.
  mid->transform()->SetLocalPosition({9.0f, -0.5f, 0.0f});
  EXPECT_TRUE(probe().empty());
  Physics2D::SyncTransforms();
  EXPECT_EQ(probe(), (std::vector<std::string>{"box", "circle"}));

  // Only the capsule's size changes (no transform moves): it reaches the box trigger.
  capsule->SetSize({30.0f, 30.0f});
  Physics2D::Step();
  EXPECT_TRUE(Physics2D::IsTouching(box, capsule));
  capsule->SetSize({0.5f, 1.0f});
  Physics2D::Step();
  EXPECT_FALSE(Physics2D::IsTouching(box, capsule));
}

// A sync after steps in which nothing moved passes over the colliders it took in unchanged;
// each change below moves no transform, and must still be seen by the next sync and step.
TEST_F(ShapeCacheTest, ChangesThatMoveNoTransformAreSeenAfterStillSteps) {
  // The box spans x 0.75 to 1.75, the circle 1.25 to 2.25 (both at y 0.5).
  const auto at = [](Vector2 p, int mask = Physics2D::kAllLayers) {
    return NamesOf(Physics2D::OverlapCircleAll(p, 0.05f, mask));
  };
  const auto still = [] {
    Physics2D::Step();
    Physics2D::Step();
  };
  still();
  ASSERT_TRUE(Physics2D::IsTouching(box, circle));
  ASSERT_EQ(at({0.85f, 0.5f}), (std::vector<std::string>{"box"}));
  ASSERT_EQ(at({2.15f, 0.5f}), (std::vector<std::string>{"circle"}));

  box->SetIsTrigger(false);  // two solid colliders: no contact
  still();
  EXPECT_FALSE(Physics2D::IsTouching(box, circle));
  box->SetIsTrigger(true);
  still();
  EXPECT_TRUE(Physics2D::IsTouching(box, circle));

  box->SetOffset({0.0f, 5.0f});
  Physics2D::SyncTransforms();
  EXPECT_TRUE(at({0.85f, 0.5f}).empty());
  EXPECT_EQ(at({0.85f, 5.5f}), (std::vector<std::string>{"box"}));
  box->SetOffset({});
  still();

  box->gameObject()->SetLayer(3);
  Physics2D::SyncTransforms();
  EXPECT_TRUE(at({0.85f, 0.5f}, 1 << 0).empty());
  EXPECT_EQ(at({0.85f, 0.5f}, 1 << 3), (std::vector<std::string>{"box"}));
  box->gameObject()->SetLayer(0);
  still();

  // The circle alone is marked for destruction (its object stays): out from the next step.
  Destroy(circle);
  Physics2D::Step();
  EXPECT_FALSE(Physics2D::IsTouching(box, circle));
  EXPECT_TRUE(at({2.15f, 0.5f}).empty());
}

// A collider whose place is not finite takes part in no contact; brought back, it meets again,
// whether it started out there or went there later (on a layer of its own, so that the step
// searches two layers against each other).
TEST_F(ShapeCacheTest, CollidersComingBackFromNonFinitePlacesMeetAgain) {
  circle->gameObject()->SetLayer(3);
  for (const float away : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(away);
    const Vector3 home = circle->transform()->localPosition();
    circle->transform()->SetLocalPosition({away, 0.0f, 0.0f});
    Physics2D::Step();
    EXPECT_FALSE(Physics2D::IsTouching(box, circle));
    circle->transform()->SetLocalPosition(home);
    Physics2D::Step();
    EXPECT_TRUE(Physics2D::IsTouching(box, circle));
    circle->transform()->SetLocalPosition({away, 0.0f, 0.0f});
    Physics2D::Step();
    EXPECT_FALSE(Physics2D::IsTouching(box, circle));
    circle->transform()->SetLocalPosition(home);
  }
}

// Asks the physics what stands at its object's place as it is switched off.
class QueryWhenSwitchedOff : public Behaviour {
 public:
  std::vector<std::string> found;
  bool simulated = true;
  Collider2D* watched = nullptr;

 protected:
  void OnDisable() override {
    for (Collider2D* c : Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.5f)) found.push_back(c->name());
    simulated = watched->IsSimulated();
  }
};

TEST_F(PhysicsTest, CollidersOnTheWayOutOrSwitchedOffAreLeftOut) {
  // Switched off: the behaviour before the collider asks while the collider has not been
  // told yet.
  GameObject* x = Place("x", {0.0f, 0.0f});
  auto* asker = x->AddComponent<QueryWhenSwitchedOff>();
  auto* box = x->AddComponent<BoxCollider2D>();
  asker->watched = box;
  EXPECT_EQ(NamesOf(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.5f)), (std::vector<std::string>{"x"}));
  x->SetActive(false);
  EXPECT_TRUE(asker->found.empty());
  EXPECT_FALSE(asker->simulated);

  // On its way out: the parent is destroyed at the end of the frame, its child's collider is
  // out from now on.
  GameObject* parent = Place("parent", {0.0f, 0.0f});
  auto* child = Place("child", {0.0f, 0.0f}, parent->transform())->AddComponent<CircleCollider2D>();
  EXPECT_TRUE(child->IsSimulated());
  Destroy(parent);
  EXPECT_FALSE(child->IsSimulated());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.5f).empty());
  Physics2D::SetAutoSyncTransforms(false);
  Physics2D::SyncTransforms();
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.5f).empty());
}

}  // namespace
