/*
 * Draws a frame by collecting the scenes' renderers, sorting them once and running the sorted list
 * through each camera, then running the overlay passes. One State object holds the backend, the
 * passes, the statistics and buffers reused between frames. SetBackend also installs the Render
 * hook, so RenderFrame then runs by itself in that phase. A backend that draws no pixels ends the
 * frame early with zeroed statistics.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {
// The items hold raw Renderer pointers, so they are valid only within the frame that collected
// them; RenderFrame clears the list before refilling it.
struct State {
  std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
  int hook = 0;
  int nextPass = 1;
  std::map<std::pair<int, int>, std::function<void(RenderContext&)>> passes;
  Graphics::FrameStats stats;
  struct Item {
    Renderer* r;
    int order;
    size_t seq;
  };
  std::vector<Item> items;
  // Kept from frame to frame, with its buffers.
  std::optional<RenderContext> ctx;
};
State& S() {
  static State s;
  return s;
}

// Walks depth first, parent before children, and numbers renderers in that order, which settles
// ties in sorting order. An inactive object cuts off its whole subtree.
void Collect(GameObject* go, std::vector<State::Item>& out) {
  if (!go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* r = ComponentCast<Renderer>(c.get()); r && r->isActiveAndEnabled() && !r->IsDestroying())
      out.push_back({r, r->sortingOrder(), out.size()});
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}
}  // namespace

RenderBackend& Graphics::backend() { return *S().backend; }

void Graphics::SetBackend(std::unique_ptr<RenderBackend> backend) {
  S().backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
  EnsureInstalled();
}

std::unique_ptr<RenderBackend> Graphics::ReleaseBackend() {
  auto old = std::move(S().backend);
  S().backend = std::make_unique<NullBackend>();
  return old;
}

void Graphics::EnsureInstalled() {
  if (S().hook) return;
  S().hook = Application::AddHook(FramePhase::Render, [] { RenderFrame(); });
}

int Graphics::AddOverlayPass(int order, std::function<void(RenderContext&)> pass) {
  // The id is part of the map key, so passes with equal order stay distinct and run in the order
  // added.
  int id = S().nextPass++;
  S().passes.emplace(std::make_pair(order, id), std::move(pass));
  return id;
}

const Graphics::FrameStats& Graphics::lastFrameStats() { return S().stats; }

void Graphics::RenderFrame() {
  State& s = S();
  RenderBackend& b = *s.backend;
  s.stats = {};
  if (!b.drawsPixels()) return;

  b.BeginFrame();
  if (!s.ctx) s.ctx.emplace(b);
  RenderContext& ctx = *s.ctx;
  // The context outlives a frame, so it is given the backend again here in case SetBackend has
  // replaced it.
  ctx.BeginFrame(b);
  std::vector<Camera*> cameras = Camera::allCameras();
  s.stats.cameras = static_cast<int>(cameras.size());
  // Without a camera nothing else would clear the picture, and the overlay passes still draw on
  // it.
  if (cameras.empty()) b.Clear(Color::black());

  if (!cameras.empty()) {
    s.items.clear();
    for (auto& scene : World::Get().scenes())
      for (GameObject* root : scene->GetRootGameObjects()) Collect(root, s.items);
    std::stable_sort(s.items.begin(), s.items.end(),
                     [](const State::Item& a, const State::Item& c) {
                       if (a.order != c.order) return a.order < c.order;
                       return a.seq < c.seq;
                     });
    s.stats.worldRenderers = static_cast<int>(s.items.size());
    for (Camera* cam : cameras) {
      if (cam->clearFlags() == CameraClearFlags::SolidColor) b.Clear(cam->backgroundColor());
      ctx.SetCamera(cam);
      int mask = cam->cullingMask();
      for (auto& it : s.items) {
        int layer = it.r->gameObject()->layer();
        // Layer 3 tests mask bit 8. Layers outside 0..31 have no bit, so they skip the test and
        // are drawn by each camera.
        if (layer >= 0 && layer < 32 && !(mask & (1 << layer))) continue;
        it.r->Render(ctx);
      }
    }
    ctx.SetCamera(nullptr);
  }
  // Passes may add or remove passes; run a copy.
  std::vector<std::function<void(RenderContext&)>> passes;
  passes.reserve(s.passes.size());
  for (auto& [key, fn] : s.passes) passes.push_back(fn);
  for (auto& fn : passes) fn(ctx);
  // Drops a clip that a pass may have left set.
  b.SetClip(nullptr);
  b.EndFrame();
  s.stats.drawCalls = ctx.drawCalls();
}

}  // namespace engine
