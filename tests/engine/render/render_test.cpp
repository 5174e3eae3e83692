/*
 * Drives cameras, sprites, meshes and procedural pictures through real frames and checks the
 * outcome as pixels, counts or saved images. The pixel tests share one path: install a 320 × 180
 * off-screen backend, place renderers in the world, run a frame, then read back the colour under a
 * world point. Backend changes and scene edits show only after another frame, so each new look at
 * the picture follows a fresh Frames call. Later tests cover saving frames as PNG, the window
 * loop, and the painter, sprite cache and mesh builder, which need no world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/game_window.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"
#include "engine/render/procedural_art.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/fixtures.h"
#include "tests/support/pixels.h"

namespace velmora::test {
namespace {
using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Colour tolerance, alpha included.
constexpr float kTol = 0.03f;

// Fixture whose tests begin and end with a null backend. Tests that read pixels must call
// OffscreenWithCamera first, because the null backend captures no frame.
class RenderTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Graphics::SetBackend(nullptr);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the backend goes while the world still exists.
    engine::Graphics::SetBackend(nullptr);
    WorldTest::TearDown();
  }
  // A 320 × 180 off-screen surface and a camera 5 units tall-half at the origin: 18 px per unit.
  engine::Camera* OffscreenWithCamera() {
    engine::Graphics::SetBackend(engine::SdlBackend::CreateOffscreen(320, 180));
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetBackgroundColor(Color::black());
    return cam;
  }
  // Captures the last drawn frame, so call it after Frames. World (0.5, 0, 0) is 9 px right of the
  // middle and reads pixel (169, 90). The capture is dereferenced unchecked: a backend that
  // returns null from CaptureFrame cannot be used here.
  Color PixelAt(const engine::Camera* cam, Vector3 world) {
    auto frame = engine::Graphics::backend().CaptureFrame();
    Vector3 s = cam->WorldToScreenPoint(world);
    return ScreenPixel(*frame, static_cast<int>(s.x), static_cast<int>(s.y));
  }
  engine::SpriteRenderer* Square(const char* name, Vector3 pos, Color c, int order) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    // 4 px / 100 × 50 gives the two units, centred on pos: a square at x = 1 spans 0 to 2.
    sr->SetSprite(engine::ProceduralArt::White());  // 4 px at 100 px per unit
    go->transform()->SetLocalScale({50, 50, 1});     // two units square
    sr->SetColor(c);
    sr->SetSortingOrder(order);
    return sr;
  }
};

TEST_F(RenderTest, CameraMapsWorldToScreenAndBack) {
  engine::Screen::SetResolution(1280, 720);
  auto* go = engine::GameObject::Create("Cam");
  auto* cam = go->AddComponent<engine::Camera>();
  // Half the height is 5 units, so 720 px / 10 units gives 72 px per unit. The left edge is 640 /
  // 72 = 5 × 16/9 units from the camera, which the third case uses together with y = 1 - 5 = -4 to
  // hit the corner (0, 0). Screen y grows upwards.
  cam->SetOrthographicSize(5);
  go->transform()->SetPosition({3, 1, -10});
  struct {
    Vector3 world;
    Vector2 screen;
  } cases[] = {
      {{3, 1, 0}, {640, 360}},
      {{3, 6, 0}, {640, 720}},
      {{3 - 5 * 16.0f / 9.0f, -4, 0}, {0, 0}},
      {{4, 1, 0}, {640 + 72, 360}},
  };
  for (auto& c : cases) {
    Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
    // The third value is the distance in front of the camera: 10 from z = -10 reaches the plane z
    // = 0, where the cases lie.
    Vector3 w = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
    EXPECT_NEAR(w.x, c.world.x, 1e-3f);
    EXPECT_NEAR(w.y, c.world.y, 1e-3f);
    EXPECT_NEAR(w.z, 0, 1e-3f);
  }
  EXPECT_EQ(engine::Camera::main(), cam);  // no tagged camera: the first enabled one
  cam->SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST_F(RenderTest, NullBackendDrawsNothingAndWalksNothing) {
  auto* go = engine::GameObject::Create("Cam");
  go->AddComponent<engine::Camera>();
  Square("A", {0, 0, 0}, Color::red(), 0);
  Frames(2);
  // A camera and a square are both present, so the zero shows the scene was not walked, not that
  // it was empty.
  EXPECT_EQ(engine::Graphics::lastFrameStats().worldRenderers, 0);
  EXPECT_EQ(engine::Graphics::backend().CaptureFrame(), nullptr);
}

TEST_F(RenderTest, SortingOrderDecidesWhatIsOnTop) {
  auto* cam = OffscreenWithCamera();
  // Red covers x from -1 to 1 and blue from 0 to 2, so 0.5 lies in both, 1.7 in blue alone and
  // (-3, 3) in neither.
  auto* red = Square("Red", {0, 0, 0}, Color::red(), 5);
  Square("Blue", {1, 0, 0}, Color::blue(), 2);
  Frames(1);
  // Overlap: the higher order wins.
  EXPECT_TRUE(ColorNear(PixelAt(cam, {0.5f, 0, 0}), Color::red(), kTol, true));
  EXPECT_TRUE(ColorNear(PixelAt(cam, {1.7f, 0, 0}), Color::blue(), kTol, true));
  EXPECT_TRUE(ColorNear(PixelAt(cam, {-3, 3, 0}), Color::black(), kTol, true));  // background
  // Order 1 is now below blue's 2, so the same overlap point must change colour although nothing
  // moved.
  red->SetSortingOrder(1);
  Frames(1);
  EXPECT_TRUE(ColorNear(PixelAt(cam, {0.5f, 0, 0}), Color::blue(), kTol, true));
  EXPECT_EQ(engine::Graphics::lastFrameStats().worldRenderers, 2);

  // The camera's culling mask leaves out other layers; disabled renderers do not draw.
  red->gameObject()->SetLayer(3);
  // Clears bit 3 alone, so only layer 3 is left out. The point at x = -0.5 is covered by red and
  // not by blue, so black there means red was skipped.
  cam->SetCullingMask(~(1 << 3));
  Frames(1);
  EXPECT_TRUE(ColorNear(PixelAt(cam, {-0.5f, 0, 0}), Color::black(), kTol, true));
}

TEST_F(RenderTest, TintAlphaAndFlipsBlendAsPainted) {
  auto* cam = OffscreenWithCamera();
  cam->SetBackgroundColor(Color::blue());
  Square("Glass", {0, 0, 0}, Color(1, 0, 0, 0.5f), 0);
  // A picture half red, half green, mirrored: green on the left.
  engine::Painter p(8, 4);
  p.FillRect({0, 0, 4, 4}, Color::red());
  p.FillRect({4, 0, 4, 4}, Color::green());
  auto* go = engine::GameObject::Create("Flag");
  go->transform()->SetPosition({3, 0, 0});
  go->transform()->SetLocalScale({25, 25, 1});
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::Sprite::Create(p.texture()));
  // The flag is centred at x = 3, and the samples at 2.5 and 3.5 fall in its left and right
  // halves. Unflipped, red would be on the left.
  sr->SetFlipX(true);
  Frames(1);
  // Half red over opaque blue: 0.5 × red + 0.5 × blue, with alpha 0.5 + 1 × 0.5 = 1.
  EXPECT_TRUE(ColorNear(PixelAt(cam, {0, 0, 0}), Color(0.5f, 0, 0.5f, 1), kTol, true));
  EXPECT_TRUE(ColorNear(PixelAt(cam, {2.5f, 0, 0}), Color::green(), kTol, true));
  EXPECT_TRUE(ColorNear(PixelAt(cam, {3.5f, 0, 0}), Color::red(), kTol, true));
  // The tint multiplies the picture's own colour, so red 1 becomes 0.5 and alpha stays 1.
  sr->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  Frames(1);
  EXPECT_TRUE(ColorNear(PixelAt(cam, {3.5f, 0, 0}), Color(0.5f, 0, 0, 1), kTol, true));
  // The hit flash whitens a textured sprite too.
  sr->material()->SetFloat("_FillPhase", 1.0f);
  Frames(1);
  // The grey tint is still set, yet the result is full white: the fill is not darkened by the
  // tint.
  EXPECT_TRUE(ColorNear(PixelAt(cam, {3.5f, 0, 0}), Color::white(), kTol, true));
}

TEST_F(RenderTest, MeshFiguresTakeVertexColoursAndTheHitFlash) {
  auto* cam = OffscreenWithCamera();
  auto* go = engine::GameObject::Create("Figure");
  auto* mr = go->AddComponent<engine::MeshRenderer>();
  engine::MeshBuilder b;
  b.AddRect({-1, -1}, {1, 1}, Color::FromHex(0x208040));
  // Applies to shapes added after it, so the rectangle stays at the origin. The circle's own
  // centre (0, 0) lands at (2, 0) and spans 1.5 to 2.5, clear of the rectangle's edge at x = 1.
  b.SetPlacement({2, 0}, 45);
  b.AddCircle({0, 0}, 0.5f, Color::FromHex(0xC03020));
  mr->SetMesh(b.Build());
  Frames(1);
  EXPECT_TRUE(ColorNear(PixelAt(cam, {0, 0, 0}), Color::FromHex(0x208040), kTol, true));
  EXPECT_TRUE(ColorNear(PixelAt(cam, {2, 0, 0}), Color::FromHex(0xC03020), kTol, true));

  mr->material()->SetFloat("_FillPhase", 1.0f);
  Frames(1);
  EXPECT_TRUE(ColorNear(PixelAt(cam, {0, 0, 0}), Color::white(), kTol, true));
  mr->material()->SetFloat("_FillPhase", 0.5f);
  Frames(1);
  // The phase mixes towards white: red is 0x20 / 255 = 0.125, and halfway to 1 is about 0.56,
  // inside the bounds.
  Color half = PixelAt(cam, {0, 0, 0});
  EXPECT_GT(half.r, 0.5f);
  EXPECT_LT(half.r, 0.7f);

  // Mirroring puts the circle on the other side.
  mr->material()->SetFloat("_FillPhase", 0.0f);
  // Flipping negates x about the object's origin, taking the circle from 2 to -2. The phase had to
  // return to 0 first, or the figure would not show its own colours.
  mr->SetFlipX(true);
  Frames(1);
  EXPECT_TRUE(ColorNear(PixelAt(cam, {-2, 0, 0}), Color::FromHex(0xC03020), kTol, true));
}

TEST_F(RenderTest, RenderersHaveTheirOwnMaterialOnRequest) {
  auto shared = std::make_shared<engine::Material>("Shared");
  auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
  auto* b = engine::GameObject::Create("B")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // Asking for material() gives this renderer its own copy, so the write reaches neither the
  // shared material nor B.
  a->material()->SetFloat("_FillPhase", 1);
  EXPECT_EQ(shared->GetFloat("_FillPhase"), 0.0f);
  EXPECT_EQ(b->sharedMaterial()->GetFloat("_FillPhase"), 0.0f);
  EXPECT_EQ(a->material()->GetFloat("_FillPhase"), 1.0f);
  // Later calls return the same copy; a new one each time would lose the value just written.
  EXPECT_EQ(a->material(), a->material());
  // Reading an unset property yields a default and does not create it: GetFloat above returned 0,
  // yet the property is still absent. The unset fill colour reads as white, which is why the flash
  // tests set only the phase.
  EXPECT_FALSE(shared->HasProperty("_FillPhase"));
  EXPECT_EQ(shared->GetColor("_FillColor"), Color::white());
}

TEST_F(RenderTest, OffscreenFramesAreSavedAsPng) {
  TempDir dir;
  auto* go = engine::GameObject::Create("Cam");
  // With no renderers in the scene, the whole image is the background colour, so any pixel can be
  // checked.
  go->AddComponent<engine::Camera>()->SetBackgroundColor(Color::FromHex(0x336699));
  std::string path = (dir.path() / "frame.png").string();
  ASSERT_TRUE(engine::GameWindow::RenderOffscreen(3, path, 64, 48));
  EXPECT_FALSE(engine::Graphics::backend().drawsPixels());  // the null backend is back
  auto png = engine::Texture::LoadPng(path);
  // Stops the test here on failure, since the lines below dereference the picture.
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 64);
  EXPECT_EQ(png->height(), 48);
  EXPECT_TRUE(ColorNear(png->GetPixel(10, 10), Color::FromHex(0x336699), kTol, true));

  // Must exist before the failing call so that its error is captured. The target folder does not
  // exist, so saving fails, which is reported both by the return value and in the log.
  engine::LogCapture log;
  EXPECT_FALSE(engine::GameWindow::RenderOffscreen(1, (dir.path() / "no/such/dir/x.png").string(), 8, 8));
  EXPECT_FALSE(log.Errors().empty());
  EXPECT_EQ(engine::Texture::LoadPng((dir.path() / "missing.png").string()), nullptr);
}

// A behaviour that quits the application after a few frames.
class QuitAfter : public engine::Behaviour {
 public:
  explicit QuitAfter(int frames) : left_(frames) {}
  int frames = 0;

 protected:
  // The count drops before the test: starting from 5 it goes 4, 3, 2, 1, 0, and Quit is called in
  // the fifth Update with frames at 5. A start of zero or less quits in the first Update.
  void Update() override {
    ++frames;
    if (--left_ <= 0) engine::Application::Quit();
  }

 private:
  int left_;
};

TEST_F(RenderTest, WindowLoopRunsUntilQuit) {
  // A window without a display: SDL's dummy video driver (software drawing, no GL).
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!engine::GameWindow::IsDisplayAvailable()) GTEST_SKIP() << "no video driver";
  // At 200 frames a second, the five frames take about 25 ms.
  engine::Application::SetTargetFrameRate(200);
  auto* q = engine::GameObject::Create("Quitter")->AddComponent<QuitAfter>(5);
  auto* cam = engine::GameObject::Create("Cam");
  cam->AddComponent<engine::Camera>();
  engine::WindowOptions options;
  options.width = 320;
  options.height = 180;
  if (!engine::GameWindow::Run(options)) GTEST_SKIP() << "no window could be opened here";
  // Run returns only once the loop has ended. Exactly 5 shows that no further Update ran after the
  // one that called Quit.
  EXPECT_EQ(q->frames, 5);
  EXPECT_GT(engine::Time::unscaledTime(), 0.0);
  EXPECT_FALSE(engine::Graphics::backend().drawsPixels());  // the window is gone again
  engine::Application::SetTargetFrameRate(60);
}

TEST(Painter, ShapesCoverTheirPixelsWithSmoothEdges) {
  engine::Painter p(64, 64);
  // The right edge is at 32 + 20.25 = 52.25, inside pixel column 52, which spans 52 to 53 and so
  // gets partial alpha.
  p.FillCircle({32, 32}, 20.25f, Color::red());
  auto t = p.texture();
  EXPECT_TRUE(ColorNear(t->GetPixel(32, 32), Color::red(), kTol, true));
  EXPECT_EQ(t->GetPixel(2, 2).a, 0.0f);
  float edge = t->GetPixel(52, 32).a;  // its centre is a quarter pixel outside the edge
  EXPECT_GT(edge, 0.0f);
  EXPECT_LT(edge, 1.0f);

  // The slanted side is the line x + y = 64: pixel (5, 5) is well inside it and (60, 60) well
  // outside.
  std::vector<Vector2> tri = {{0, 0}, {64, 0}, {0, 64}};
  engine::Painter q(64, 64);
  q.FillPolygon(tri, Color::green());
  EXPECT_EQ(q.texture()->GetPixel(5, 5).a, 1.0f);
  EXPECT_EQ(q.texture()->GetPixel(60, 60).a, 0.0f);

  engine::Painter g(10, 10);
  g.FillLinearGradient({0, 0, 10, 10}, Color::black(), Color::white());
  // The gradient runs along y with its first colour at row 0, so one column is enough to see both
  // ends.
  EXPECT_LT(g.texture()->GetPixel(5, 0).r, 0.1f);
  EXPECT_GT(g.texture()->GetPixel(5, 9).r, 0.9f);

  // Blending over: half-transparent white over opaque black gives grey.
  engine::Painter o(4, 4, Color::black());
  o.FillRect({0, 0, 4, 4}, Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(ColorNear(o.texture()->GetPixel(1, 1), Color(0.5f, 0.5f, 0.5f, 1), kTol, true));
}

TEST(ProceduralArtCache, SameKeySameSprite) {
  // The cache is shared by the whole process, so it is emptied to keep earlier sprites from
  // affecting the results.
  engine::ProceduralArt::Clear();
  auto a = engine::ProceduralArt::Coin(64);
  EXPECT_EQ(engine::ProceduralArt::Coin(64), a);
  // The size is part of the key, so another size gives another sprite.
  EXPECT_NE(engine::ProceduralArt::Coin(32), a);
  int built = 0;
  auto make = [&] {
    ++built;
    return engine::ProceduralArt::White();
  };
  engine::ProceduralArt::Get("custom", make);
  // The key is already held, so the builder is not called again and the count stays at 1.
  engine::ProceduralArt::Get("custom", make);
  EXPECT_EQ(built, 1);
  // A builder that returns null passes null to the caller, and Find then reports nothing under
  // that key.
  EXPECT_EQ(engine::ProceduralArt::Get("failing", [] { return std::shared_ptr<engine::Sprite>(); }), nullptr);
  EXPECT_EQ(engine::ProceduralArt::Find("failing"), nullptr);

  // Every icon paints something opaque in its middle, and panels are nine-slice.
  for (auto s : {engine::ProceduralArt::Coin(), engine::ProceduralArt::Jewel(), engine::ProceduralArt::Star(),
                 engine::ProceduralArt::Chest(), engine::ProceduralArt::Crown(), engine::ProceduralArt::Heart(),
                 engine::ProceduralArt::Lock(), engine::ProceduralArt::Trophy()}) {
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->texture()->GetPixel(32, 40).a, 0.5f) << s->name();
  }
  auto panel = engine::ProceduralArt::RoundedPanel(12, Color::white(), Color::black(), 2);
  EXPECT_FALSE(panel->border().empty());
  EXPECT_EQ(panel->texture()->GetPixel(0, 0).a, 0.0f);  // rounded corner
}

TEST(MeshBuilder, ShapesMakeValidMeshes) {
  engine::MeshBuilder b;
  b.AddCapsule({0, 0}, {0, 2}, 0.3f, Color::red());
  b.AddRing({0, 0}, 1, 0.2f, Color::blue(), 12);
  // Two points enclose no area. Skipping them keeps the mesh valid and lets building go on.
  b.AddConvexPolygon(std::vector<Vector2>{{0, 0}, {1, 0}}, Color::red());  // too few points: nothing
  auto m = b.Build();
  EXPECT_TRUE(m->IsValid());
  // Each vertex carries one colour, and triangle indices come in threes.
  EXPECT_EQ(m->colors.size(), m->vertices.size());
  EXPECT_EQ(m->triangles.size() % 3, 0u);
  // The placement turns later shapes about their own origin.
  engine::MeshBuilder c;
  // Turns first, then moves: (1, 0) turned 90 degrees anticlockwise is (0, 1), and adding (1, 1)
  // gives (1, 2). Moving first would give (-1, 2) instead.
  c.SetPlacement({1, 1}, 90);
  c.AddTriangle({1, 0}, {0, 0}, {0, 1}, Color::red());
  auto t = c.Build();
  EXPECT_NEAR(t->vertices[0].x, 1, 1e-5f);
  EXPECT_NEAR(t->vertices[0].y, 2, 1e-5f);
}

}  // namespace
}  // namespace velmora::test
