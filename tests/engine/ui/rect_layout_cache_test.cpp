// Rectangles re-lay out only when something they depend on changed. Checked against a model
// that lays out everything on every sync: after any sequence of changes (sizes, anchors,
// pivots, anchored positions, moves through the plain transform, new parents, a parent that
// becomes a rectangle) both must agree bit for bit, including where a move through the plain
// transform leaves a last-bit difference for the next sync to settle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tests/support/ui_fixture.h"

namespace {
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using velmora::test::SameBits;

// The layout rules with nothing remembered: every sync recomputes from the parents down.
class FullLayoutModel {
 public:
  struct Node {
    int parent = -1;
    std::vector<int> children;
    bool rect = true;
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{100.0f, 100.0f};
    Vector2 anchored;
    Vector3 lastLocal;
    Vector3 local;
  };
  std::vector<Node> nodes;

  bool IsRect(int i) const { return i >= 0 && nodes[i].rect; }
  Rect ParentRect(int i) const { return IsRect(nodes[i].parent) ? RectOf(nodes[i].parent) : Rect{}; }
  Rect RectOf(int i) const {
    const Node& n = nodes[i];
    Rect pr = ParentRect(i);
    Vector2 size{pr.width * (n.anchorMax.x - n.anchorMin.x) + n.sizeDelta.x,
                 pr.height * (n.anchorMax.y - n.anchorMin.y) + n.sizeDelta.y};
    return {-n.pivot.x * size.x, -n.pivot.y * size.y, size.x, size.y};
  }
  Vector2 Reference(int i) const {
    const Node& n = nodes[i];
    Rect pr = ParentRect(i);
    float x0 = pr.x + pr.width * n.anchorMin.x, x1 = pr.x + pr.width * n.anchorMax.x;
    float y0 = pr.y + pr.height * n.anchorMin.y, y1 = pr.y + pr.height * n.anchorMax.y;
    return {x0 + (x1 - x0) * n.pivot.x, y0 + (y1 - y0) * n.pivot.y};
  }
  void Sync(int i) {
    if (IsRect(nodes[i].parent)) Sync(nodes[i].parent);
    Node& n = nodes[i];
    Vector2 ref = Reference(i);
    if (n.local == n.lastLocal) {
      Vector3 want{ref.x + n.anchored.x, ref.y + n.anchored.y, n.local.z};
      if (!(want == n.local)) n.local = want;
    } else {
      n.anchored = {n.local.x - ref.x, n.local.y - ref.y};
    }
    n.lastLocal = n.local;
  }
  void SyncChildren(int i) {
    for (int c : nodes[i].children)
      if (nodes[c].rect) {
        Sync(c);
        SyncChildren(c);
      }
  }
  void Apply(int i) {
    Node& n = nodes[i];
    Vector2 ref = Reference(i);
    n.local = {ref.x + n.anchored.x, ref.y + n.anchored.y, n.local.z};
    n.lastLocal = n.local;
  }
  void SetAnchors(int i, Vector2 mn, Vector2 mx) {
    if (mn == nodes[i].anchorMin && mx == nodes[i].anchorMax) return;
    Sync(i);
    nodes[i].anchorMin = mn;
    nodes[i].anchorMax = mx;
    Apply(i);
    SyncChildren(i);
  }
  void SetPivot(int i, Vector2 v) {
    if (v == nodes[i].pivot) return;
    Sync(i);
    nodes[i].pivot = v;
    Apply(i);
    SyncChildren(i);
  }
  void SetSizeDelta(int i, Vector2 v) {
    if (v == nodes[i].sizeDelta) return;
    Sync(i);
    nodes[i].sizeDelta = v;
    SyncChildren(i);
  }
  Vector2 AnchoredPosition(int i) {
    Sync(i);
    return nodes[i].anchored;
  }
  void SetAnchoredPosition(int i, Vector2 v) {
    Sync(i);
    nodes[i].anchored = v;
    Apply(i);
  }
  void Reparent(int i, int parent) {
    auto& old = nodes[nodes[i].parent].children;
    old.erase(std::find(old.begin(), old.end(), i));
    nodes[i].parent = parent;
    nodes[parent].children.push_back(i);
  }
};

class RectLayoutCacheTest : public velmora::test::UiTest {
 protected:
  static constexpr int kNodes = 12;

  void SetUp() override {
    UiTest::SetUp();
    for (int i = 0; i < kNodes; ++i) {
      int parent = i == 0 ? -1 : (i - 1) / 2;  // a balanced tree
      auto* go = GameObject::Create("n" + std::to_string(i), parent < 0 ? nullptr : objects[parent]->transform());
      objects.push_back(go);
      model.nodes.push_back({});
      model.nodes[i].parent = parent;
      if (parent >= 0) model.nodes[parent].children.push_back(i);
      // Two plain transforms in the tree (n4 holds n9 and n10): rectangles under them count
      // their parent as empty.
      if (i == 4 || i == 11) {
        model.nodes[i].rect = false;
      } else {
        go->AddComponent<RectTransform>();
      }
    }
  }

  RectTransform* R(int i) const { return dynamic_cast<RectTransform*>(objects[i]->transform()); }

  void ExpectAgrees(const std::string& after) {
    for (int i = 0; i < kNodes; ++i) {
      const auto& n = model.nodes[i];
      ASSERT_TRUE(SameBits(objects[i]->transform()->localPosition(), n.local)) << after << ": position of n" << i;
      if (n.rect) {
        ASSERT_TRUE(SameBits(R(i)->rect(), model.RectOf(i))) << after << ": rectangle of n" << i;
      }
    }
  }

  // A value that lands off the float grid of the others, so that positions recomputed from
  // an anchored position often differ in the last bit.
  float Odd(engine::RandomState& rng, float range) { return rng.Range(-range, range) * 1.0009765f + 0.1f; }

  std::vector<GameObject*> objects;
  FullLayoutModel model;
};

TEST_F(RectLayoutCacheTest, AgreesWithLayingOutEverythingOnEverySync) {
  engine::RandomState rng(7);
  const float anchors[] = {0.0f, 0.25f, 0.5f, 0.7f, 1.0f};
  auto anchor = [&] { return anchors[rng.Range(0, 5)]; };
  auto rectNode = [&] {
    for (;;) {
      int i = rng.Range(0, kNodes);
      if (model.nodes[i].rect) return i;
    }
  };
  for (int step = 0; step < 4000; ++step) {
    std::string what;
    int op = rng.Range(0, 10);
    int i = rectNode();
    switch (op) {
      case 0: {
        Vector2 v{Odd(rng, 300.0f), Odd(rng, 300.0f)};
        what = "size of n" + std::to_string(i);
        R(i)->SetSizeDelta(v);
        model.SetSizeDelta(i, v);
        break;
      }
      case 1: {
        Vector2 mn{anchor(), anchor()}, mx{anchor(), anchor()};
        what = "anchors of n" + std::to_string(i);
        R(i)->SetAnchors(mn, mx);
        model.SetAnchors(i, mn, mx);
        break;
      }
      case 2: {
        Vector2 v{anchor(), anchor()};
        what = "pivot of n" + std::to_string(i);
        R(i)->SetPivot(v);
        model.SetPivot(i, v);
        break;
      }
      case 3: {
        Vector2 v{Odd(rng, 200.0f), Odd(rng, 200.0f)};
        what = "anchored position of n" + std::to_string(i);
        R(i)->SetAnchoredPosition(v);
        model.SetAnchoredPosition(i, v);
        break;
      }
      case 4: {
        // Any node, plain or not, moved through the plain transform.
        int k = rng.Range(0, kNodes);
        Vector3 v{Odd(rng, 400.0f), Odd(rng, 400.0f), 0.0f};
        what = "plain move of n" + std::to_string(k);
        objects[k]->transform()->SetLocalPosition(v);
        model.nodes[k].local = v;
        break;
      }
      case 5: {
        what = "anchored position read of n" + std::to_string(i);
        Vector2 got = R(i)->anchoredPosition();
        Vector2 want = model.AnchoredPosition(i);
        ASSERT_TRUE(SameBits(got, want)) << what << " at step " << step;
        break;
      }
      case 6: {
        // A new parent, keeping the local values (neither an ancestor of itself nor the root).
        int k = rng.Range(1, kNodes);
        int p = rng.Range(0, kNodes);
        if (objects[p]->transform()->IsChildOf(objects[k]->transform())) break;
        what = "n" + std::to_string(k) + " moved under n" + std::to_string(p);
        objects[k]->transform()->SetParent(objects[p]->transform(), false);
        model.Reparent(k, p);
        break;
      }
      case 7:
        what = "sync of n" + std::to_string(i);
        R(i)->SyncLayout();
        model.Sync(i);
        break;
      default:
        // The canvas's frame: the whole tree from the root.
        what = "children of n" + std::to_string(op == 8 ? 0 : i);
        R(op == 8 ? 0 : i)->SyncChildren();
        model.SyncChildren(op == 8 ? 0 : i);
        break;
    }
    if (!what.empty()) ExpectAgrees(what + " at step " + std::to_string(step));
    if (HasFatalFailure()) return;
  }
  // The plain parents become rectangles: the rectangles below them take them as parent.
  for (int k : {4, 11}) {
    objects[k]->AddComponent<RectTransform>();
    model.nodes[k].rect = true;
    model.nodes[k].anchored = {};
    model.nodes[k].lastLocal = {};
    R(0)->SyncChildren();
    model.SyncChildren(0);
    ExpectAgrees("n" + std::to_string(k) + " became a rectangle");
  }
}

TEST_F(RectLayoutCacheTest, AParentThatBecomesARectangleReLaysOutItsChildren) {
  // n4 is plain; n9 (a child of n4) is a rectangle anchored to its parent's corner.
  R(9)->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  model.SetAnchors(9, {1.0f, 1.0f}, {1.0f, 1.0f});
  R(0)->SyncChildren();
  model.SyncChildren(0);
  ExpectAgrees("start");
  objects[4]->AddComponent<RectTransform>();
  model.nodes[4].rect = true;
  R(4)->SetSizeDelta({40.0f, 20.0f});
  model.SetSizeDelta(4, {40.0f, 20.0f});
  ExpectAgrees("n4 became a 40 x 20 rectangle");
  EXPECT_EQ(objects[9]->transform()->localPosition().x, 20.0f + model.nodes[9].anchored.x);
}

}  // namespace
