#include "content/battle/unit_figure_renderer.h"

#include <algorithm>
#include <cmath>

#include "content/battle/unit_config.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "game/battle/unit_ani_base.h"
#include "game/battle/unit_base.h"

using engine::Color;
using engine::Mathf;
using engine::MeshBuilder;
using engine::Vector2;

namespace {

constexpr float kTau = 6.2831853f;

float Smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Mix(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

bool IsRanged(eUnitType t) { return t == eUnitType::Archor || t == eUnitType::DarkHunter; }
bool Thrusts(eUnitType t) { return t == eUnitType::Spear || t == eUnitType::WolfRider; }

}  // namespace

FigurePose PoseFor(eUnitType type, FigurePose::Kind kind, float time, float duration, float hitTime) {
  FigurePose p;
  p.kind = kind;
  float d = duration > 0.0f ? duration : 1.0f;
  float phase = std::fmod(std::max(0.0f, time), d) / d;
  switch (kind) {
    case FigurePose::Kind::Idle: {
      float s = std::sin(phase * kTau);
      p.breath = s;
      p.bob = 0.008f * s;
      p.armFront = 12.0f + 4.0f * s;
      p.armBack = -10.0f - 3.0f * s;
      p.headTilt = 2.0f * s;
      if (IsRanged(type)) p.armFront = 35.0f + 3.0f * s;
      break;
    }
    case FigurePose::Kind::Walk: {
      float s = std::sin(phase * kTau);
      float lift = std::fabs(std::cos(phase * kTau));
      p.legFront = 30.0f * s;
      p.legBack = -30.0f * s;
      p.armFront = 15.0f - 22.0f * s;
      p.armBack = 22.0f * s;
      p.bob = 0.03f * lift;
      p.lean = type == eUnitType::Assassin ? 14.0f : 6.0f;
      if (IsRanged(type)) p.armFront = 30.0f;
      break;
    }
    case FigurePose::Kind::Attack: {
      float t = std::min(time, d);
      float h = std::clamp(hitTime, 0.05f, d);
      float windUp = Smooth(t / h);
      float after = (t - h) / std::max(0.05f, d - h);
      float strikeIn = Smooth(std::min(1.0f, (t - h) / 0.08f));
      p.strike = t >= h ? std::max(0.0f, 1.0f - after * 2.0f) : 0.0f;
      if (IsRanged(type)) {
        // Raise the bow, draw the string, loose at the hit moment.
        p.armFront = Mathf::LerpUnclamped(35.0f, 88.0f, Smooth(t / (h * 0.5f)));
        p.armBack = t < h ? Mathf::LerpUnclamped(0.0f, 70.0f, windUp)
                          : Mathf::LerpUnclamped(70.0f, 20.0f, Smooth(after));
        p.weaponReach = t < h ? windUp : std::max(0.0f, 1.0f - strikeIn * 1.5f);
        p.lean = t < h ? -4.0f * windUp : Mathf::LerpUnclamped(-4.0f, 0.0f, Smooth(after));
      } else if (Thrusts(type)) {
        // Pull back, then drive forward.
        p.armFront = t < h ? Mathf::LerpUnclamped(20.0f, 55.0f, windUp)
                           : Mathf::LerpUnclamped(95.0f, 30.0f, Smooth(after));
        p.weaponReach =
            t < h ? -0.35f * windUp : Mathf::LerpUnclamped(0.6f, 0.0f, Smooth(after)) * strikeIn;
        p.lean = t < h ? -8.0f * windUp : Mathf::LerpUnclamped(14.0f, 0.0f, Smooth(after));
        p.legFront = t < h ? 10.0f * windUp : 25.0f * (1.0f - Smooth(after));
        p.legBack = -p.legFront;
      } else {
        // Overhead wind-up, then a hard downward swing.
        p.armFront = t < h ? Mathf::LerpUnclamped(15.0f, 165.0f, windUp)
                           : Mathf::LerpUnclamped(165.0f, -15.0f, strikeIn);
        if (t >= h && after > 0.35f)
          p.armFront = Mathf::LerpUnclamped(-15.0f, 12.0f, Smooth((after - 0.35f) / 0.65f));
        p.armBack = t < h ? Mathf::LerpUnclamped(-10.0f, -35.0f, windUp)
                          : Mathf::LerpUnclamped(-35.0f, -10.0f, Smooth(after));
        p.lean =
            t < h ? -10.0f * windUp : Mathf::LerpUnclamped(16.0f, 0.0f, Smooth(after)) * strikeIn;
        p.legFront = t < h ? 8.0f * windUp : 22.0f * (1.0f - Smooth(after));
        p.legBack = -p.legFront;
      }
      break;
    }
    case FigurePose::Kind::Hurt: {
      float s = std::sin(phase * kTau);
      p.lean = -16.0f + 3.0f * s;
      p.armFront = 70.0f + 10.0f * s;
      p.armBack = 60.0f - 10.0f * s;
      p.headTilt = -14.0f;
      p.legFront = 12.0f;
      p.legBack = -18.0f;
      break;
    }
    case FigurePose::Kind::Death: {
      float t = std::min(time, d);
      float f = Smooth(t / (d * 0.6f));
      p.fall = 88.0f * f;
      p.armFront = Mathf::LerpUnclamped(30.0f, 150.0f, f);
      p.armBack = Mathf::LerpUnclamped(-20.0f, 120.0f, f);
      p.headTilt = -20.0f * f;
      p.legFront = 15.0f * f;
      p.legBack = -5.0f * f;
      p.fade = 1.0f - 0.35f * Smooth((t - d * 0.6f) / (d * 0.4f));
      break;
    }
  }
  return p;
}

namespace {

// Draws in figure space: x forward, y up from the feet, 1 = the figure's height. Every point
// goes through the pose's fall, lean and bob and is scaled into the body's local space.
class Figure {
 public:
  Figure(MeshBuilder& mb, const UnitTypeConfig& c, const FigurePose& pose)
      : mb_(mb), pose_(pose), scale_(c.height), bulk_(c.bulk) {
    float tilt = (pose.lean - pose.fall - pose.spin) * engine::Mathf::Deg2Rad;
    // A tumbling figure turns about its middle, not its feet.
    pivot_ = pose.spin != 0.0f ? 0.5f : 0.0f;
    // Leaning forward turns the figure clockwise about its feet.
    cos_ = std::cos(-tilt);
    sin_ = std::sin(-tilt);
  }

  Vector2 P(Vector2 p) const {
    p.y -= pivot_;
    Vector2 r{p.x * cos_ - p.y * sin_, p.x * sin_ + p.y * cos_};
    return {r.x * scale_, (r.y + pivot_ + pose_.bob) * scale_};
  }
  float S(float r) const { return r * scale_; }
  Color A(Color c) const { return c.WithAlpha(c.a * pose_.fade); }
  float bulk() const { return bulk_; }

  // A limb from a joint at `angle` degrees from hanging down (positive forward).
  static Vector2 Dir(float angle) {
    float a = angle * engine::Mathf::Deg2Rad;
    return {std::sin(a), -std::cos(a)};
  }
  // The direction a held weapon points: forward when the arm hangs down.
  static Vector2 Held(float angle) {
    float a = angle * engine::Mathf::Deg2Rad;
    return {std::cos(a), std::sin(a)};
  }

  void Capsule(Vector2 a, Vector2 b, float r, Color c) { mb_.AddCapsule(P(a), P(b), S(r), A(c), 4); }
  void Circle(Vector2 at, float r, Color c) { mb_.AddCircle(P(at), S(r), A(c), 16); }
  void Ellipse(Vector2 at, Vector2 radii, Color c) {
    // Ellipses stay upright; figures only tilt a little while they live.
    mb_.AddEllipse(P(at), {S(radii.x), S(radii.y)}, A(c), 16);
  }
  void Poly(std::initializer_list<Vector2> pts, Color c) {
    Vector2 buf[16];
    int n = 0;
    for (Vector2 p : pts)
      if (n < 16) buf[n++] = P(p);
    mb_.AddConvexPolygon({buf, static_cast<size_t>(n)}, A(c));
  }
  void Quad(Vector2 a, Vector2 b, Vector2 c2, Vector2 d, Color c) { Poly({a, b, c2, d}, c); }

 private:
  MeshBuilder& mb_;
  const FigurePose& pose_;
  float scale_;
  float bulk_;
  float cos_ = 1.0f;
  float sin_ = 0.0f;
  float pivot_ = 0.0f;
};

struct Palette {
  Color team;
  Color teamDark;
  Color skin;
  Color metal;
  Color cloth;
  Color accent;
  Color outline;
};

// A two-legged fighter: legs, torso, head and arms, with the weapon and gear drawn by the type.
void DrawBiped(Figure& f, eUnitType type, const Palette& c, const FigurePose& p) {
  const float w = 0.11f * f.bulk();
  const float hip = 0.42f;
  const float shoulderY = 0.72f + 0.01f * p.breath;
  const Vector2 shoulderF{0.03f, shoulderY};
  const Vector2 shoulderB{-0.04f, shoulderY};
  const float armLen = 0.27f;
  const float legLen = 0.4f;
  const bool bony = type == eUnitType::SkeletonWarrior;
  const Color limb = bony ? c.skin : c.cloth;
  const float limbR = bony ? 0.025f : 0.045f * std::sqrt(f.bulk());

  // Back arm and leg, a shade darker.
  Vector2 handB = shoulderB + Figure::Dir(p.armBack) * armLen;
  f.Capsule(shoulderB, handB, limbR, Shade(bony ? c.skin : c.teamDark, 0.85f));
  Vector2 footB = Vector2{-0.03f, hip} + Figure::Dir(p.legBack) * legLen;
  f.Capsule({-0.03f, hip}, footB, limbR * 1.1f, Shade(limb, 0.8f));
  f.Ellipse(footB + Vector2{0.03f, 0.0f}, {0.05f, 0.025f}, Shade(c.outline, 1.4f));

  // Gear on the back.
  if (type == eUnitType::Archor) {
    f.Quad({-0.16f, 0.5f}, {-0.09f, 0.48f}, {-0.03f, 0.82f}, {-0.1f, 0.84f}, Shade(c.cloth, 0.8f));
    for (int i = 0; i < 3; ++i) {
      float x = -0.07f + 0.025f * static_cast<float>(i);
      f.Capsule({x, 0.82f}, {x + 0.02f, 0.9f}, 0.008f, c.accent);
    }
  }
  if (type == eUnitType::Knight || type == eUnitType::DarkHunter) {
    Color cape = type == eUnitType::Knight ? c.team : Shade(c.cloth, 0.8f);
    float sway = 0.03f * p.breath + (p.kind == FigurePose::Kind::Walk ? 0.05f : 0.0f);
    f.Poly({{-0.04f, shoulderY + 0.02f}, {0.05f, shoulderY}, {-0.1f - sway, 0.18f}, {-0.22f - sway, 0.22f}}, cape);
  }

  // Torso.
  float top = shoulderY + 0.04f;
  Color tunic = c.team;
  if (type == eUnitType::Knight || type == eUnitType::OrcChampion) tunic = c.metal;
  if (type == eUnitType::DarkHunter || type == eUnitType::Assassin) tunic = c.cloth;
  if (bony) {
    // A spine and ribs instead of a tunic.
    f.Capsule({0.0f, hip}, {0.0f, top}, 0.02f, c.skin);
    for (int i = 0; i < 4; ++i) {
      float y = hip + 0.1f + 0.055f * static_cast<float>(i);
      f.Capsule({-0.07f, y}, {0.07f, y + 0.01f}, 0.012f, c.skin);
    }
    f.Quad({-0.08f, hip - 0.04f}, {0.08f, hip - 0.04f}, {0.07f, hip + 0.04f}, {-0.07f, hip + 0.04f}, c.team);
  } else {
    f.Quad({-w, hip - 0.03f}, {w, hip - 0.03f}, {w * 1.05f, top}, {-w * 1.05f, top}, tunic);
    f.Quad({-w, hip - 0.03f}, {w, hip - 0.03f}, {w * 0.95f, hip + 0.05f}, {-w * 0.95f, hip + 0.05f}, Shade(c.cloth, 0.6f));
    if (type == eUnitType::Knight || type == eUnitType::OrcChampion) {
      // A team-coloured tabard over the armour.
      f.Quad({-w * 0.55f, hip - 0.02f}, {w * 0.55f, hip - 0.02f}, {w * 0.55f, top - 0.04f}, {-w * 0.55f, top - 0.04f}, c.team);
      f.Circle({-w * 0.9f, top - 0.02f}, 0.06f * f.bulk(), Shade(c.metal, 0.9f));
      f.Circle({w * 0.9f, top - 0.02f}, 0.06f * f.bulk(), c.metal);
    }
    if (type == eUnitType::DarkHunter || type == eUnitType::Assassin)
      f.Quad({-w * 0.9f, top - 0.1f}, {w * 0.9f, top - 0.1f}, {w, top - 0.04f}, {-w, top - 0.04f}, c.team);
    if (type == eUnitType::OrcWarrior)
      f.Capsule({-w, top - 0.02f}, {w * 0.6f, hip + 0.02f}, 0.02f, c.cloth);  // a strap
  }

  // Front leg.
  Vector2 footF = Vector2{0.03f, hip} + Figure::Dir(p.legFront) * legLen;
  f.Capsule({0.03f, hip}, footF, limbR * 1.1f, limb);
  f.Ellipse(footF + Vector2{0.035f, 0.0f}, {0.055f, 0.027f}, c.outline);

  // Head and headgear.
  Vector2 head{0.01f + 0.02f * std::sin(p.headTilt * engine::Mathf::Deg2Rad), top + 0.1f};
  float hr = type == eUnitType::OrcChampion || type == eUnitType::OrcWarrior ? 0.095f : 0.085f;
  switch (type) {
    case eUnitType::Guard:
      f.Circle(head, hr, c.skin);
      f.Poly({{head.x - hr * 1.1f, head.y}, {head.x + hr * 1.1f, head.y}, {head.x + hr * 0.8f, head.y + hr * 0.9f},
              {head.x - hr * 0.8f, head.y + hr * 0.9f}}, c.metal);
      f.Capsule({head.x - hr * 1.2f, head.y}, {head.x + hr * 1.2f, head.y}, 0.015f, Shade(c.metal, 0.8f));
      break;
    case eUnitType::Archor:
      f.Circle(head, hr, c.skin);
      f.Poly({{head.x - hr * 1.15f, head.y - hr * 0.2f}, {head.x + hr * 0.4f, head.y + hr * 1.0f},
              {head.x - hr * 0.2f, head.y + hr * 1.7f}, {head.x - hr * 1.3f, head.y + hr * 0.6f}}, c.team);
      f.Capsule({head.x - hr * 0.2f, head.y + hr * 1.6f}, {head.x - hr * 0.9f, head.y + hr * 2.1f}, 0.01f, c.accent);
      break;
    case eUnitType::Knight:
      f.Circle(head, hr * 1.05f, c.metal);
      f.Quad({head.x + hr * 0.1f, head.y - 0.01f}, {head.x + hr * 1.05f, head.y - 0.01f},
             {head.x + hr * 1.05f, head.y + 0.015f}, {head.x + hr * 0.1f, head.y + 0.015f}, c.outline);
      f.Poly({{head.x - hr * 0.2f, head.y + hr}, {head.x + hr * 0.2f, head.y + hr * 1.05f},
              {head.x - hr * 0.7f, head.y + hr * 2.0f}, {head.x - hr * 1.1f, head.y + hr * 1.6f}}, c.team);
      break;
    case eUnitType::Spear:
      f.Circle(head, hr, c.skin);
      f.Poly({{head.x - hr * 1.5f, head.y + hr * 0.5f}, {head.x + hr * 1.5f, head.y + hr * 0.5f},
              {head.x, head.y + hr * 1.7f}}, c.accent);
      f.Capsule({head.x - hr * 1.4f, head.y + hr * 0.5f}, {head.x + hr * 1.4f, head.y + hr * 0.5f}, 0.012f, c.team);
      break;
    case eUnitType::DarkHunter:
      f.Poly({{head.x - hr * 1.2f, head.y - hr}, {head.x + hr * 1.1f, head.y - hr},
              {head.x + hr * 0.9f, head.y + hr * 0.9f}, {head.x - hr * 0.3f, head.y + hr * 1.5f},
              {head.x - hr * 1.2f, head.y + hr * 0.6f}}, Shade(c.cloth, 1.2f));
      f.Circle({head.x + hr * 0.15f, head.y}, hr * 0.72f, Shade(c.outline, 0.8f));
      f.Circle({head.x + hr * 0.45f, head.y + 0.01f}, 0.016f, c.accent);
      f.Circle({head.x + hr * 0.05f, head.y + 0.01f}, 0.016f, c.accent);
      break;
    case eUnitType::OrcWarrior:
    case eUnitType::OrcChampion: {
      f.Circle(head, hr, c.skin);
      f.Circle({head.x + hr * 0.55f, head.y + hr * 0.2f}, 0.016f, Color::FromHex(0xFFE14D));
      f.Poly({{head.x + hr * 0.5f, head.y - hr * 0.55f}, {head.x + hr * 0.75f, head.y - hr * 0.5f},
              {head.x + hr * 0.62f, head.y - hr * 0.05f}}, Color::FromHex(0xF5F0DC));
      if (type == eUnitType::OrcChampion) {
        f.Poly({{head.x - hr * 1.05f, head.y + hr * 0.1f}, {head.x + hr * 1.05f, head.y + hr * 0.1f},
                {head.x + hr * 0.8f, head.y + hr * 1.0f}, {head.x - hr * 0.8f, head.y + hr * 1.0f}}, c.metal);
        f.Poly({{head.x - hr * 0.8f, head.y + hr * 0.8f}, {head.x - hr * 0.45f, head.y + hr * 0.95f},
                {head.x - hr * 1.4f, head.y + hr * 1.9f}}, Color::FromHex(0xF5F0DC));
        f.Poly({{head.x + hr * 0.45f, head.y + hr * 0.95f}, {head.x + hr * 0.8f, head.y + hr * 0.8f},
                {head.x + hr * 1.3f, head.y + hr * 1.9f}}, Color::FromHex(0xF5F0DC));
      } else {
        f.Poly({{head.x - hr * 1.0f, head.y + hr * 0.3f}, {head.x + hr * 0.3f, head.y + hr * 0.9f},
                {head.x - hr * 0.6f, head.y + hr * 1.3f}}, c.team);
      }
      break;
    }
    case eUnitType::SkeletonWarrior:
      f.Circle(head, hr, c.skin);
      f.Circle({head.x + hr * 0.45f, head.y + 0.01f}, 0.022f, c.outline);
      f.Circle({head.x + hr * 0.02f, head.y + 0.01f}, 0.022f, c.outline);
      f.Quad({head.x + hr * 0.05f, head.y - hr * 0.75f}, {head.x + hr * 0.75f, head.y - hr * 0.75f},
             {head.x + hr * 0.75f, head.y - hr * 0.45f}, {head.x + hr * 0.05f, head.y - hr * 0.45f}, Shade(c.skin, 0.8f));
      f.Capsule({head.x - hr, head.y + hr * 0.55f}, {head.x + hr * 0.6f, head.y + hr * 0.85f}, 0.02f, c.metal);
      break;
    case eUnitType::Assassin:
      f.Circle(head, hr, c.cloth);
      f.Quad({head.x - hr * 0.3f, head.y - 0.005f}, {head.x + hr, head.y - 0.005f},
             {head.x + hr, head.y + hr * 0.35f}, {head.x - hr * 0.3f, head.y + hr * 0.35f}, c.skin);
      f.Circle({head.x + hr * 0.6f, head.y + hr * 0.17f}, 0.013f, c.outline);
      f.Capsule({head.x - hr * 0.6f, head.y - hr * 0.3f}, {head.x - hr * 1.8f, head.y - hr * 0.6f + 0.03f * p.breath}, 0.02f, c.team);
      break;
    default:
      f.Circle(head, hr, c.skin);
      break;
  }

  // Front arm with the weapon.
  Vector2 handF = shoulderF + Figure::Dir(p.armFront) * armLen;
  Vector2 held = Figure::Held(p.armFront);
  Color strike = Mix(c.metal, Color::white(), 0.6f * p.strike);
  switch (type) {
    case eUnitType::Guard: {
      f.Capsule(handF, handF + held * 0.3f, 0.02f, strike);
      f.Capsule(handF - held * 0.02f + Vector2{-held.y, held.x} * 0.05f,
                handF - held * 0.02f - Vector2{-held.y, held.x} * 0.05f, 0.015f, c.accent);
      break;
    }
    case eUnitType::Knight:
      f.Capsule(handF, handF + held * 0.42f, 0.024f, strike);
      f.Capsule(handF + Vector2{-held.y, held.x} * 0.06f, handF - Vector2{-held.y, held.x} * 0.06f, 0.016f, c.accent);
      break;
    case eUnitType::SkeletonWarrior:
      f.Capsule(handF, handF + held * 0.3f, 0.018f, Mix(c.metal, Color::white(), 0.5f * p.strike));
      break;
    case eUnitType::Spear: {
      Vector2 fwd{1.0f, 0.08f};
      Vector2 grip = handF + fwd * (0.15f * p.weaponReach);
      f.Capsule(grip - fwd * 0.28f, grip + fwd * 0.42f, 0.014f, Color::FromHex(0x8B5A2B));
      f.Poly({grip + fwd * 0.40f + Vector2{0.0f, 0.035f}, grip + fwd * 0.40f - Vector2{0.0f, 0.035f},
              grip + fwd * 0.54f}, strike);
      break;
    }
    case eUnitType::OrcWarrior: {
      Vector2 end = handF + held * 0.34f;
      f.Capsule(handF - held * 0.04f, end, 0.02f, Color::FromHex(0x6B4423));
      Vector2 n{-held.y, held.x};
      f.Poly({end - held * 0.12f, end + n * 0.02f, end + n * 0.12f - held * 0.02f, end + n * 0.1f - held * 0.16f}, strike);
      f.Poly({end - held * 0.12f, end - n * 0.02f, end - n * 0.12f - held * 0.02f, end - n * 0.1f - held * 0.16f}, strike);
      break;
    }
    case eUnitType::OrcChampion: {
      Vector2 end = handF + held * 0.42f;
      Vector2 n{-held.y, held.x};
      f.Capsule(handF - held * 0.05f, end, 0.022f, Color::FromHex(0x5A3A1E));
      f.Quad(end - n * 0.1f - held * 0.06f, end + n * 0.1f - held * 0.06f, end + n * 0.1f + held * 0.08f,
             end - n * 0.1f + held * 0.08f, Mix(Shade(c.metal, 0.8f), Color::white(), 0.5f * p.strike));
      f.Capsule(end - n * 0.1f, end + n * 0.1f, 0.012f, c.accent);
      break;
    }
    case eUnitType::Assassin: {
      f.Capsule(handF, handF + held * 0.16f, 0.013f, strike);
      Vector2 handB2 = shoulderB + Figure::Dir(p.armBack + 20.0f) * armLen;
      f.Capsule(handB2, handB2 + Figure::Held(p.armBack + 20.0f) * 0.14f, 0.012f, Shade(c.metal, 0.8f));
      break;
    }
    case eUnitType::Archor: {
      // The bow across the front hand; the string drawn back by the other hand.
      Vector2 up{-held.y, held.x};
      Vector2 tipA = handF + up * 0.2f - held * 0.02f;
      Vector2 tipB = handF - up * 0.2f - held * 0.02f;
      Vector2 bend = handF + held * 0.06f;
      f.Capsule(tipA, bend, 0.013f, Color::FromHex(0x8B5A2B));
      f.Capsule(bend, tipB, 0.013f, Color::FromHex(0x8B5A2B));
      Vector2 nock = handF - held * (0.05f + 0.18f * p.weaponReach);
      f.Capsule(tipA, nock, 0.004f, Color::FromHex(0xEDEDED));
      f.Capsule(nock, tipB, 0.004f, Color::FromHex(0xEDEDED));
      if (p.weaponReach > 0.05f) f.Capsule(nock, handF + held * 0.12f, 0.007f, c.accent);
      break;
    }
    case eUnitType::DarkHunter: {
      // A crossbow held level.
      Vector2 fwd{1.0f, 0.0f};
      Vector2 grip = handF;
      f.Capsule(grip - fwd * 0.1f, grip + fwd * 0.2f, 0.02f, Color::FromHex(0x3A2A20));
      f.Capsule(grip + fwd * 0.15f + Vector2{0.0f, 0.12f}, grip + fwd * 0.19f, 0.011f, c.accent);
      f.Capsule(grip + fwd * 0.15f - Vector2{0.0f, 0.12f}, grip + fwd * 0.19f, 0.011f, c.accent);
      f.Capsule(grip + fwd * 0.15f + Vector2{0.0f, 0.12f}, grip - fwd * (0.02f + 0.06f * p.weaponReach), 0.004f, c.accent);
      f.Capsule(grip + fwd * 0.15f - Vector2{0.0f, 0.12f}, grip - fwd * (0.02f + 0.06f * p.weaponReach), 0.004f, c.accent);
      break;
    }
    default:
      break;
  }
  f.Capsule(shoulderF, handF, limbR, bony ? c.skin : c.team);
  f.Circle(handF, limbR * 1.15f, c.skin);

  // The guard's and the skeleton's shields go in front of everything.
  if (type == eUnitType::Guard) {
    Vector2 s = shoulderB + Figure::Dir(p.armBack * 0.5f + 30.0f) * 0.16f + Vector2{0.1f, -0.04f};
    f.Quad(s + Vector2{-0.07f, -0.14f}, s + Vector2{0.07f, -0.12f}, s + Vector2{0.07f, 0.12f}, s + Vector2{-0.07f, 0.14f}, c.team);
    f.Quad(s + Vector2{-0.015f, -0.12f}, s + Vector2{0.015f, -0.12f}, s + Vector2{0.015f, 0.12f}, s + Vector2{-0.015f, 0.12f}, c.accent);
    f.Quad(s + Vector2{-0.065f, -0.015f}, s + Vector2{0.065f, -0.015f}, s + Vector2{0.065f, 0.015f}, s + Vector2{-0.065f, 0.015f}, c.accent);
  }
  if (type == eUnitType::SkeletonWarrior) {
    Vector2 s = shoulderB + Figure::Dir(p.armBack * 0.5f + 25.0f) * 0.17f + Vector2{0.09f, 0.0f};
    f.Circle(s, 0.085f, Shade(c.metal, 0.9f));
    f.Circle(s, 0.06f, c.team);
    f.Circle(s, 0.02f, c.metal);
  }
}

// A wolf with a small rider.
void DrawWolfRider(Figure& f, const Palette& c, const FigurePose& p) {
  float run = p.kind == FigurePose::Kind::Walk ? 1.0f : 0.3f;
  float gait = p.legFront / 30.0f;  // −1..1
  Color fur = c.cloth;
  Color furDark = Shade(fur, 0.75f);
  const float hipY = 0.3f;
  // Far legs.
  f.Capsule({-0.2f, hipY}, Vector2{-0.2f, hipY} + Figure::Dir(-25.0f * gait * run) * 0.28f, 0.035f, furDark);
  f.Capsule({0.18f, hipY}, Vector2{0.18f, hipY} + Figure::Dir(25.0f * gait * run) * 0.28f, 0.035f, furDark);
  // Tail.
  f.Capsule({-0.27f, hipY + 0.08f}, {-0.42f, hipY + 0.16f + 0.04f * p.breath}, 0.04f, fur);
  // Body and head.
  f.Ellipse({0.0f, hipY + 0.06f}, {0.28f, 0.12f}, fur);
  f.Ellipse({0.0f, hipY + 0.02f}, {0.2f, 0.06f}, Shade(fur, 1.15f));
  Vector2 head{0.3f, hipY + 0.16f + 0.05f * p.strike};
  f.Circle(head, 0.09f, fur);
  f.Poly({head + Vector2{0.03f, 0.03f}, head + Vector2{0.2f, -0.01f}, head + Vector2{0.18f, -0.05f}, head + Vector2{0.02f, -0.07f}}, fur);
  f.Poly({head + Vector2{-0.05f, 0.06f}, head + Vector2{0.0f, 0.07f}, head + Vector2{-0.04f, 0.16f}}, furDark);
  f.Circle(head + Vector2{0.06f, 0.03f}, 0.014f, Color::FromHex(0xFFE14D));
  if (p.strike > 0.1f)
    f.Poly({head + Vector2{0.12f, -0.05f}, head + Vector2{0.19f, -0.05f}, head + Vector2{0.15f, -0.08f}}, Color::white());
  // Near legs.
  f.Capsule({-0.16f, hipY - 0.02f}, Vector2{-0.16f, hipY - 0.02f} + Figure::Dir(25.0f * gait * run) * 0.3f, 0.04f, fur);
  f.Capsule({0.22f, hipY - 0.02f}, Vector2{0.22f, hipY - 0.02f} + Figure::Dir(-25.0f * gait * run) * 0.3f, 0.04f, fur);
  // Saddle cloth in the team colour.
  f.Quad({-0.12f, hipY + 0.1f}, {0.1f, hipY + 0.1f}, {0.08f, hipY + 0.2f}, {-0.1f, hipY + 0.2f}, c.team);
  // The rider: a small orc with a spear.
  Vector2 seat{-0.01f, hipY + 0.22f};
  f.Quad(seat + Vector2{-0.06f, 0.0f}, seat + Vector2{0.06f, 0.0f}, seat + Vector2{0.055f, 0.2f}, seat + Vector2{-0.055f, 0.2f}, c.teamDark);
  Vector2 rh = seat + Vector2{0.01f, 0.29f};
  f.Circle(rh, 0.07f, c.skin);
  f.Poly({rh + Vector2{-0.08f, 0.02f}, rh + Vector2{0.06f, 0.05f}, rh + Vector2{-0.03f, 0.12f}}, c.team);
  Vector2 shoulder = seat + Vector2{0.02f, 0.17f};
  Vector2 hand = shoulder + Figure::Dir(p.armFront * 0.8f + 30.0f) * 0.16f;
  Vector2 fwd{1.0f, 0.1f};
  Vector2 grip = hand + fwd * (0.12f * p.weaponReach);
  f.Capsule(grip - fwd * 0.2f, grip + fwd * 0.36f, 0.012f, Color::FromHex(0x8B5A2B));
  f.Poly({grip + fwd * 0.34f + Vector2{0.0f, 0.03f}, grip + fwd * 0.34f - Vector2{0.0f, 0.03f}, grip + fwd * 0.46f},
         Mix(c.metal, Color::white(), 0.6f * p.strike));
  f.Capsule(shoulder, hand, 0.03f, c.skin);
}

}  // namespace

void DrawFigure(MeshBuilder& mb, eUnitType type, eUnitTeamType team, const FigurePose& pose) {
  const UnitTypeConfig& cfg = UnitConfigFor(type);
  // The shadow stays on the ground while the body flies, shrinking with the height.
  float shadowScale = std::max(0.35f, 1.0f - pose.height * 0.15f);
  mb.AddEllipse({0.0f, -pose.height + 0.01f}, {0.3f * cfg.bulk * shadowScale, 0.08f * shadowScale},
                Color(0.0f, 0.0f, 0.0f, 0.28f * pose.fade), 18);
  Palette pal{TeamColor(team), TeamColorDark(team), cfg.skin, cfg.metal, cfg.cloth, cfg.accent,
              Color::FromHex(0x1E1A18)};
  Figure f(mb, cfg, pose);
  if (cfg.type == eUnitType::WolfRider)
    DrawWolfRider(f, pal, pose);
  else
    DrawBiped(f, cfg.type, pal, pose);
}

void UnitFigureRenderer::Awake() {
  skeleton_ = GetComponent<engine::SkeletonAnimation>();
  ani_ = GetComponent<UnitAniBase>();
  unit_ = GetComponentInParent<UnitBase>();
}

FigurePose UnitFigureRenderer::CurrentPose() const {
  FigurePose::Kind kind = FigurePose::Kind::Idle;
  float time = 0.0f;
  float duration = 1.0f;
  const UnitTypeConfig& cfg = UnitConfigFor(unitType);
  if (skeleton_ && skeleton_->state().current()) {
    const engine::TrackEntry* e = skeleton_->state().current();
    std::string_view name = e->animationName();
    time = e->animationTime();
    duration = e->animation().duration();
    std::string_view move = ani_ ? std::string_view(ani_->keyMove) : std::string_view(cfg.keyMove);
    std::string_view attack = ani_ ? std::string_view(ani_->keyAttack) : std::string_view(cfg.keyAttack);
    std::string_view hurt = ani_ ? std::string_view(ani_->keyDamage) : std::string_view(cfg.keyDamage);
    std::string_view death = ani_ ? std::string_view(ani_->keyDeath) : std::string_view(cfg.keyDeath);
    if (name == move)
      kind = FigurePose::Kind::Walk;
    else if (name == attack)
      kind = FigurePose::Kind::Attack;
    else if (name == hurt)
      kind = FigurePose::Kind::Hurt;
    else if (name == death)
      kind = FigurePose::Kind::Death;
  }
  FigurePose pose = PoseFor(unitType, kind, time, duration, cfg.attackHitTime);
  pose.height = std::max(0.0f, transform()->localPosition().y);
  // Knocked into the air: a tumble that grows with the height.
  if (pose.height > 0.05f && kind != FigurePose::Kind::Death) pose.spin = 40.0f * pose.height;
  return pose;
}

void UnitFigureRenderer::Render(engine::RenderContext& ctx) {
  eUnitTeamType team = unit_ ? unit_->Team() : eUnitTeamType::Ally;
  builder_.Clear();
  DrawFigure(builder_, unitType, team, CurrentPose());
  if (!mesh_) {
    mesh_ = std::make_shared<engine::Mesh>();
    SetMesh(mesh_);
  }
  builder_.WriteTo(*mesh_);
  SetFlipX(skeleton_ && skeleton_->flipX());
  MeshRenderer::Render(ctx);
}
