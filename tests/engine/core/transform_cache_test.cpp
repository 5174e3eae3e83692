// World values are kept between queries. Whatever changes a transform or anything above it,
// the next query must give exactly (bit for bit) what composing the parent chain afresh gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/fixtures.h"

namespace {
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using velmora::test::SameBits;

// A transform of another kind, to replace a plain one in place.
class OtherTransform : public Transform {};

// The chain composed from scratch, as a transform without memory would.
Vector3 FreshPoint(const Transform* t, Vector3 local) {
  Vector3 p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), local);
  return t->parent() ? FreshPoint(t->parent(), p) : p;
}
Vector3 FreshPosition(const Transform* t) {
  return t->parent() ? FreshPoint(t->parent(), t->localPosition()) : t->localPosition();
}
Quaternion FreshRotation(const Transform* t) {
  return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Vector3 FreshScale(const Transform* t) {
  return t->parent() ? Vector3::Scale(FreshScale(t->parent()), t->localScale()) : t->localScale();
}

class TransformCacheTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    root = GameObject::Create("root")->transform();
    a = GameObject::Create("a", root)->transform();
    b = GameObject::Create("b", a)->transform();
    c = GameObject::Create("c", b)->transform();
    side = GameObject::Create("side", root)->transform();
    leaf = GameObject::Create("leaf", side)->transform();
    other = GameObject::Create("other")->transform();
    root->SetLocalPosition({1.5f, -2.25f, 0.0f});
    a->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    a->SetLocalScale({-1.0f, 2.0f, 1.0f});
    b->SetLocalPosition({0.1f, 0.7f, 0.0f});
    c->SetLocalPosition({3.0f, 0.3f, 1.0f});
    side->SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
    leaf->SetLocalPosition({0.25f, 0.5f, 0.0f});
    other->SetLocalPosition({-4.0f, 1.0f, 0.0f});
    other->SetLocalScale({0.5f, 0.5f, 1.0f});
  }

  std::vector<Transform*> All() const { return {root, a, b, c, side, leaf, other}; }

  // Queries every transform (so each keeps its values), then checks them against a fresh
  // composition; the names say which one went stale.
  void ExpectFresh(const std::string& what) {
    for (Transform* t : All()) {
      if (!t->IsAlive()) continue;
      const std::string& n = t->gameObject()->name();
      EXPECT_TRUE(SameBits(t->position(), FreshPosition(t))) << what << ": position of " << n;
      EXPECT_TRUE(SameBits(t->rotation(), FreshRotation(t))) << what << ": rotation of " << n;
      EXPECT_TRUE(SameBits(t->lossyScale(), FreshScale(t))) << what << ": scale of " << n;
    }
  }

  // Public for the table of changes below.
 public:
  Transform* root = nullptr;
  Transform* a = nullptr;
  Transform* b = nullptr;
  Transform* c = nullptr;
  Transform* side = nullptr;
  Transform* leaf = nullptr;
  Transform* other = nullptr;
};

TEST_F(TransformCacheTest, EveryKindOfChangeReachesTheTransformsBelow) {
  struct Change {
    const char* what;
    std::function<void(TransformCacheTest&)> apply;
  };
  const std::vector<Change> changes = {
      {"root local position", [](auto& f) { f.root->SetLocalPosition({-3.0f, 0.5f, 2.0f}); }},
      {"a local rotation", [](auto& f) { f.a->SetLocalRotation(Quaternion::Euler(0, 0, 75.0f)); }},
      {"a local euler angles", [](auto& f) { f.a->SetLocalEulerAngles({0.0f, 0.0f, 10.0f}); }},
      {"root local scale", [](auto& f) { f.root->SetLocalScale({2.0f, 3.0f, 1.0f}); }},
      {"b world position", [](auto& f) { f.b->SetPosition({5.0f, 5.0f, 0.0f}); }},
      {"b translate", [](auto& f) { f.b->Translate({-0.5f, 0.25f, 0.0f}); }},
      {"a world rotation", [](auto& f) { f.a->SetRotation(Quaternion::Euler(0, 0, -20.0f)); }},
      {"side world euler angles", [](auto& f) { f.side->SetEulerAngles({0.0f, 0.0f, 90.0f}); }},
      {"b moved under other, keeping the world place",
       [](auto& f) { f.b->SetParent(f.other, true); }},
      {"b moved under leaf, keeping the local values", [](auto& f) { f.b->SetParent(f.leaf, false); }},
      {"other moved (b's new chain)", [](auto& f) { f.other->SetLocalPosition({7.0f, 7.0f, 0.0f}); }},
      {"leaf moved (b's new parent)", [](auto& f) { f.leaf->SetLocalScale({1.0f, -1.0f, 1.0f}); }},
      {"b to the root", [](auto& f) { f.b->SetParent(nullptr, true); }},
      {"b back under a", [](auto& f) { f.b->SetParent(f.a, false); }},
      {"side's children detached", [](auto& f) { f.side->DetachChildren(); }},
      {"leaf under c", [](auto& f) { f.leaf->SetParent(f.c, true); }},
      {"c moved after leaf joined", [](auto& f) { f.c->SetLocalPosition({0.0f, -1.0f, 0.0f}); }},
  };
  ExpectFresh("start");
  for (const Change& ch : changes) {
    ExpectFresh(std::string("before ") + ch.what);
    ch.apply(*this);
    ExpectFresh(ch.what);
  }
}

TEST_F(TransformCacheTest, ReplacedAndDetachedTransformsAnswerFreshValues) {
  ExpectFresh("start");
  // The middle of the chain becomes another kind of transform with the same values; the old
  // one's children now hang under the new one.
  GameObject* aObject = a->gameObject();
  aObject->AddComponent<OtherTransform>();  // the old transform is gone at once
  a = aObject->transform();
  ExpectFresh("a replaced");
  a->SetLocalPosition({0.0f, 4.0f, 0.0f});
  ExpectFresh("the new a moved");

  // Destroyed at once: the object is off the tree for the rest of the frame, and so answers
  // its own local values.
  GameObject* bObject = b->gameObject();
  DestroyImmediate(bObject);
  EXPECT_TRUE(SameBits(b->position(), b->localPosition()));
  EXPECT_TRUE(SameBits(c->position(), FreshPosition(c)));
  root->SetLocalPosition({9.0f, 9.0f, 0.0f});
  EXPECT_TRUE(SameBits(c->position(), FreshPosition(c)));
}

// The general inverse, for comparison.
Vector3 FreshInverse(const Transform* t, Vector3 world) {
  Vector3 p = t->parent() ? FreshInverse(t->parent(), world) : world;
  auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
  Vector3 s = t->localScale();
  return Vector3::Scale({inv(s.x), inv(s.y), inv(s.z)}, t->localRotation().Inverse() * (p - t->localPosition()));
}

TEST_F(TransformCacheTest, UnturnedAndUnscaledStepsGiveTheGeneralProductsBits) {
  // Points and offsets made of every kind of component: signed zeros, ordinary, tiny and huge
  // values (whose sums overflow), infinities and NaN; rotations that are the identity, its
  // inverse, zeros of mixed sign, and a real turn.
  const float kInf = std::numeric_limits<float>::infinity();
  const std::vector<float> parts = {0.0f, -0.0f, 1.5f, -2.25f, 1e-40f, 3e38f, kInf, -kInf, std::nanf("")};
  const std::vector<Quaternion> turns = {Quaternion::identity(), Quaternion::identity().Inverse(),
                                         Quaternion{0.0f, -0.0f, 0.0f, 1.0f}, Quaternion::Euler(0, 0, 0),
                                         Quaternion::Euler(0, 0, 90.0f)};
  const std::vector<Vector3> scales = {Vector3::one(), {2.0f, -1.0f, 1.0f}};
  Transform* parent = GameObject::Create("parent")->transform();
  Transform* t = GameObject::Create("t", parent)->transform();
  parent->SetLocalPosition({-0.0f, 0.0f, -0.0f});
  for (const Quaternion& q : turns)
    for (const Vector3& s : scales) {
      t->SetLocalRotation(q);
      parent->SetLocalRotation(q);
      t->SetLocalScale(s);
      for (float lx : {0.0f, -0.0f, 3.0f})
        for (float x : parts)
          for (float y : parts)
            for (float z : parts) {
              t->SetLocalPosition({lx, -0.0f, 0.0f});
              const Vector3 v{x, y, z};
              ASSERT_TRUE(SameBits(t->TransformPoint(v), FreshPoint(t, v)))
                  << "point " << x << "," << y << "," << z << " turn " << q.x << "," << q.w;
              ASSERT_TRUE(SameBits(t->InverseTransformPoint(v), FreshInverse(t, v)))
                  << "inverse " << x << "," << y << "," << z << " turn " << q.x << "," << q.w;
            }
    }
}

TEST_F(TransformCacheTest, UnturnedChainsComposeAsTheGeneralProduct) {
  // Every pairing of parent and child rotation among the identity, its inverse, zeros of mixed
  // sign and a real turn; unscaled and scaled.
  const std::vector<Quaternion> turns = {Quaternion::identity(), Quaternion::identity().Inverse(),
                                         Quaternion{-0.0f, 0.0f, 0.0f, 1.0f}, Quaternion::Euler(0, 0, 30.0f)};
  Transform* up = GameObject::Create("up")->transform();
  Transform* down = GameObject::Create("down", up)->transform();
  for (const Quaternion& pq : turns)
    for (const Quaternion& cq : turns)
      for (const Vector3& cs : {Vector3::one(), Vector3{-1.0f, 2.0f, 1.0f}}) {
        up->SetLocalRotation(pq);
        down->SetLocalRotation(cq);
        down->SetLocalScale(cs);
        EXPECT_TRUE(SameBits(down->rotation(), FreshRotation(down)));
        EXPECT_TRUE(SameBits(down->lossyScale(), FreshScale(down)));
      }
}

TEST_F(TransformCacheTest, TheSignOfZeroIsAChange) {
  other->SetLocalScale({1.0f, 1.0f, 1.0f});
  other->SetLocalPosition({0.0f, 0.0f, 0.0f});
  Transform* child = GameObject::Create("child", other)->transform();
  EXPECT_FALSE(std::signbit(child->position().x));
  other->SetLocalPosition({-0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(SameBits(child->position(), FreshPosition(child)));
  EXPECT_TRUE(std::signbit(other->position().x));
}

}  // namespace
