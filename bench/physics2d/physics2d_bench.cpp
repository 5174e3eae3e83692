// One fixed step of a battlefield: a few hundred colliders on moving units, trigger contacts
// delivered to receivers, and a few dozen capsule queries. Compare the grid with the all-pairs
// test (BroadPhase2D::BruteForce), and queries with and without automatic syncing.
// Modes: 0 grid, 1 all pairs, 2 grid without automatic syncing, 3 all pairs without it.
//
//   bench_physics2d --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/trigger_receiver2d.h"

using namespace engine;

namespace {
constexpr int kUnitLayer = 8;
constexpr int kQueries = 40;
constexpr float kFieldW = 18.0f;
constexpr float kFieldH = 6.0f;

class Counter : public Behaviour, public ITriggerReceiver2D {
 public:
  int64_t calls = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++calls; }
  void OnTriggerStay2D(Collider2D*) override { ++calls; }
  void OnTriggerExit2D(Collider2D*) override { ++calls; }
};

// Units as the battle builds them: a root with a trigger body, a push-apart capsule and an
// attack-range capsule, under stadium, spawn and group objects; walls around the field.
struct Field {
  // Every kCycle steps the units go back to where they started, so each benchmark (and each
  // mode) works through the same sequence of scenes however many iterations it runs.
  static constexpr int kCycle = 100;
  std::vector<Transform*> units;
  std::vector<Vector2> velocity;
  std::vector<Vector3> startPos;
  std::vector<Vector2> startVel;
  int step = 0;
  uint32_t seed = 12345;

  float Next() {  // deterministic, 0..1
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }

  explicit Field(int unitCount) {
    Application::Reset();
    LayerMask::SetLayerName(kUnitLayer, "Unit");
    GameObject* stadium = GameObject::Create("stadium");
    GameObject* spawn = GameObject::Create("spawn", stadium->transform());
    auto wall = [&](Vector2 at, Vector2 size) {
      GameObject* w = GameObject::Create("wall", stadium->transform());
      w->transform()->SetLocalPosition({at.x, at.y, 0});
      auto* c = w->AddComponent<BoxCollider2D>();
      c->SetSize(size);
      c->SetIsTrigger(true);
    };
    wall({-0.5f, kFieldH / 2}, {1, kFieldH + 2});
    wall({kFieldW + 0.5f, kFieldH / 2}, {1, kFieldH + 2});
    wall({kFieldW / 2, -0.5f}, {kFieldW + 2, 1});
    wall({kFieldW / 2, kFieldH + 0.5f}, {kFieldW + 2, 1});

    GameObject* group = nullptr;
    for (int i = 0; i < unitCount; ++i) {
      if (i % 5 == 0) group = GameObject::Create("group", spawn->transform());
      GameObject* unit = GameObject::Create("unit", group->transform());
      unit->transform()->SetLocalPosition({Next() * kFieldW, Next() * kFieldH, 0});
      units.push_back(unit->transform());
      velocity.push_back({(Next() - 0.5f) * 4.0f, (Next() - 0.5f) * 1.0f});
      startPos.push_back(unit->transform()->localPosition());
      startVel.push_back(velocity.back());

      GameObject* body = GameObject::Create("body", unit->transform());
      body->SetLayer(kUnitLayer);
      auto* b = body->AddComponent<BoxCollider2D>();
      b->SetSize({0.5f, 0.8f});
      b->SetOffset({0, 0.4f});
      b->SetIsTrigger(true);
      body->AddComponent<Counter>();

      GameObject* collision = GameObject::Create("collision", unit->transform());
      collision->SetLayer(kUnitLayer);
      collision->AddComponent<CapsuleCollider2D>()->SetSize({0.4f, 0.6f});

      GameObject* detector = GameObject::Create("detector", unit->transform());
      auto* d = detector->AddComponent<CapsuleCollider2D>();
      d->SetSize({1.6f, 0.8f});
      d->SetDirection(CapsuleDirection2D::Horizontal);
      d->SetIsTrigger(true);
    }
  }
  ~Field() { Application::Reset(); }

  void Move(float dt) {
    if (++step == kCycle) {
      step = 0;
      for (size_t i = 0; i < units.size(); ++i) units[i]->SetLocalPosition(startPos[i]);
      velocity = startVel;
      return;
    }
    for (size_t i = 0; i < units.size(); ++i) {
      Vector3 p = units[i]->localPosition();
      Vector2& v = velocity[i];
      p.x += v.x * dt;
      p.y += v.y * dt;
      if (p.x < 0 || p.x > kFieldW) v.x = -v.x;
      if (p.y < 0 || p.y > kFieldH) v.y = -v.y;
      units[i]->SetLocalPosition(p);
    }
  }

  size_t Queries(int mask) {
    size_t found = 0;
    for (int q = 0; q < kQueries; ++q) {
      const Vector3 p = units[(static_cast<size_t>(q) * 7) % units.size()]->position();
      found += Physics2D::OverlapCapsuleAll({p.x, p.y}, {0.4f, 0.6f},
                                            CapsuleDirection2D::Vertical, 0.0f, mask)
                   .size();
    }
    return found;
  }
};

enum Mode { kGrid = 0, kBrute = 1, kGridNoAutoSync = 2, kBruteNoAutoSync = 3 };

void Configure(Mode mode) {
  Physics2D::ResetSettings();
  const bool brute = mode == kBrute || mode == kBruteNoAutoSync;
  Physics2D::SetBroadPhase(brute ? BroadPhase2D::BruteForce : BroadPhase2D::Grid);
  Physics2D::SetAutoSyncTransforms(mode == kGrid || mode == kBrute);
}

// The whole fixed step: units move, query, then the trigger step.
void BM_FixedStep(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  Configure(mode);
  Field field(static_cast<int>(state.range(1)));
  const int mask = LayerMask::GetMask("Unit");
  size_t found = 0;
  for (auto _ : state) {
    field.Move(0.02f);
    found += field.Queries(mask);
    Physics2D::Step();
  }
  benchmark::DoNotOptimize(found);
  state.counters["colliders"] = Physics2D::colliderCount();
  state.counters["contacts"] = Physics2D::contactCount();
  Physics2D::ResetSettings();
}

// The trigger step alone.
void BM_TriggerStep(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  Configure(mode);
  Field field(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    field.Move(0.02f);
    Physics2D::Step();
  }
  state.counters["colliders"] = Physics2D::colliderCount();
  state.counters["contacts"] = Physics2D::contactCount();
  Physics2D::ResetSettings();
}

// One capsule query.
void BM_Query(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  Configure(mode);
  Field field(static_cast<int>(state.range(1)));
  Physics2D::Step();
  const int mask = LayerMask::GetMask("Unit");
  size_t found = 0;
  size_t q = 0;
  for (auto _ : state) {
    const Vector3 p = field.units[(q++ * 7) % field.units.size()]->position();
    found += Physics2D::OverlapCapsuleAll({p.x, p.y}, {0.4f, 0.6f}, CapsuleDirection2D::Vertical,
                                          0.0f, mask)
                 .size();
  }
  benchmark::DoNotOptimize(found);
  Physics2D::ResetSettings();
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mode", "units"});
  for (int mode : {kGrid, kBrute, kGridNoAutoSync, kBruteNoAutoSync})
    for (int units : {70, 100, 133}) b->Args({mode, units});
  b->Unit(benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK(BM_FixedStep)->Apply(Args);
BENCHMARK(BM_TriggerStep)->Apply(Args);
BENCHMARK(BM_Query)->Apply(Args);

BENCHMARK_MAIN();
