// Running tweens must not allocate per frame. This program counts every allocation made through
// the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/tweening/tweens.h"
#include "tests/support/fixtures.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replacement new takes its memory from malloc, so free is the matching release; the
// compiler cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using engine::GameObject;
using engine::Tweens;

class TweensAllocationTest : public velmora::test::WorldTest {};

long AllocationsOver(int frames) {
  const long before = g_allocations.load();
  for (int i = 0; i < frames; ++i) engine::Application::Step(1.0 / 60.0);
  return g_allocations.load() - before;
}

TEST_F(TweensAllocationTest, RunningTweensAllocateNothingPerFrame) {
  GameObject* holder = GameObject::Create("holder");
  std::vector<GameObject*> targets;
  for (int i = 0; i < 200; ++i) targets.push_back(GameObject::Create("t", holder->transform()));
  // Warm the frame loop (hooks, the pool) before measuring.
  Tweens::ScaleTo(holder->transform(), 1.0f, 0.0f);
  AllocationsOver(2);
  const long idle = AllocationsOver(30);

  for (GameObject* g : targets) {
    Tweens::ScaleTo(g->transform(), 2.0f, 10.0f).SetIgnoreTimeScale().OnComplete([] {});
    Tweens::LocalMoveXTo(g->transform(), 5.0f, 10.0f);
  }
  ASSERT_EQ(Tweens::ActiveCount(), 400);
  EXPECT_EQ(AllocationsOver(30), idle) << "the frame loop alone allocates " << idle;

  // Finished and killed records are reused for the next tweens without growing the pool.
  Tweens::KillAll();
  const int pool = Tweens::PoolSize();
  for (GameObject* g : targets) Tweens::ScaleTo(g->transform(), 3.0f, 10.0f);
  EXPECT_EQ(Tweens::PoolSize(), pool);
}

}  // namespace
