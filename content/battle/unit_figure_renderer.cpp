/*
 * Draws a battle unit as flat coloured shapes and rebuilds them on every render call. The playing
 * animation's name and time become a pose of angles and offsets; the pose, a palette and the
 * type's settings then drive the drawing. Two-legged types run a table of part functions from back
 * to front over one shared rig, while the wolf rider has its own routine. Both draw through a
 * helper that tilts, bobs, scales and fades the shapes into the body's local space. Components are
 * looked up on Awake, and the mesh is made on the first render and refilled after that.
 */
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

// One full turn in radians: a phase running from 0 to 1 times this gives one whole sine cycle, so
// looped poses join without a jump.
constexpr float kTau = 6.2831853f;

// Eases in and out with zero slope at both ends. The input is clamped first, so callers may pass
// times before the start or past the end: 0.25 gives about 0.16, 0.5 gives 0.5, and 3 gives 1.
float Smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// Scales the colour but keeps its alpha. A factor above 1 brightens, as with the 1.4 on the far
// boot, and nothing is clamped here.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Nothing limits t here. The callers pass at most 0.6 times the pose's strike, which PoseFor keeps
// between 0 and 1.
Color Mix(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

bool IsRanged(eUnitType t) { return t == eUnitType::Archor || t == eUnitType::DarkHunter; }
// The wolf rider thrusts too, because its rider carries a spear.
bool Thrusts(eUnitType t) { return t == eUnitType::Spear || t == eUnitType::WolfRider; }

}  // namespace

// Idle, Walk and Hurt loop on the phase, while Attack and Death stop at the end of the animation
// and hold their last pose. Only Attack reads hitTime. Fields that a kind does not set keep their
// defaults from FigurePose.
FigurePose PoseFor(eUnitType type, FigurePose::Kind kind, float time, float duration, float hitTime) {
  FigurePose p;
  p.kind = kind;
  // A zero or negative duration counts as one second, so the divisions by d below stay finite.
  float d = duration > 0.0f ? duration : 1.0f;
  // Wraps the time into 0 to 1: 1.5 s of a 1.2 s animation leaves 0.3 s, a phase of 0.25. A
  // negative time reads as the start.
  float phase = std::fmod(std::max(0.0f, time), d) / d;
  switch (kind) {
    case FigurePose::Kind::Idle: {
      float s = std::sin(phase * kTau);
      p.breath = s;
      p.bob = 0.008f * s;
      p.armFront = 12.0f + 4.0f * s;
      p.armBack = -10.0f - 3.0f * s;
      p.headTilt = 2.0f * s;
      // Bow and crossbow carriers keep the weapon arm raised; this replaces the swing set above.
      if (IsRanged(type)) p.armFront = 35.0f + 3.0f * s;
      break;
    }
    case FigurePose::Kind::Walk: {
      float s = std::sin(phase * kTau);
      // Highest when the legs pass each other and zero at full stride, so the body rises twice in
      // a cycle. At phase 0.25 the legs stand at 30 and -30 degrees and the lift is 0.
      float lift = std::fabs(std::cos(phase * kTau));
      p.legFront = 30.0f * s;
      p.legBack = -30.0f * s;
      // The front arm swings against the front leg and the back arm swings with it.
      p.armFront = 15.0f - 22.0f * s;
      p.armBack = 22.0f * s;
      p.bob = 0.03f * lift;
      p.lean = type == eUnitType::Assassin ? 14.0f : 6.0f;
      if (IsRanged(type)) p.armFront = 30.0f;
      break;
    }
    case FigurePose::Kind::Attack: {
      // Held at the end, so a finished attack stays in its recovered pose instead of starting
      // again.
      float t = std::min(time, d);
      float h = std::clamp(hitTime, 0.05f, d);
      float windUp = Smooth(t / h);
      // Progress of the recovery, 0 at the hit and 1 at the end. With a length of 0.6 s and a hit
      // at 0.35 s, 0.475 s gives 0.5. The floor of 0.05 keeps the divisor above zero when the hit
      // falls on the last moment. Before the hit the value is negative, so it is used only behind
      // a t >= h test or through Smooth.
      float after = (t - h) / std::max(0.05f, d - h);
      // The blow itself takes 0.08 s after the hit, however long the animation is.
      float strikeIn = Smooth(std::min(1.0f, (t - h) / 0.08f));
      // Full at the hit and gone halfway through the recovery. It drives the white flash on the
      // weapons and the wolf's bite.
      p.strike = t >= h ? std::max(0.0f, 1.0f - after * 2.0f) : 0.0f;
      if (IsRanged(type)) {
        // Raise the bow, draw the string, loose at the hit moment.
        p.armFront = Mathf::LerpUnclamped(35.0f, 88.0f, Smooth(t / (h * 0.5f)));
        // The string hand draws during the whole wind-up, while the bow arm is already up at half
        // of it.
        p.armBack = t < h ? Mathf::LerpUnclamped(0.0f, 70.0f, windUp)
                          : Mathf::LerpUnclamped(70.0f, 20.0f, Smooth(after));
        // For ranged types this is how far the string is drawn: 1 at the hit, then back to 0 about
        // 0.05 s later, when strikeIn passes two thirds.
        p.weaponReach = t < h ? windUp : std::max(0.0f, 1.0f - strikeIn * 1.5f);
        p.lean = t < h ? -4.0f * windUp : Mathf::LerpUnclamped(-4.0f, 0.0f, Smooth(after));
      } else if (Thrusts(type)) {
        // Pull back, then drive forward.
        p.armFront = t < h ? Mathf::LerpUnclamped(20.0f, 55.0f, windUp)
                           : Mathf::LerpUnclamped(95.0f, 30.0f, Smooth(after));
        // For thrusting types this is the weapon's shift along its line: back to -0.35 in the
        // wind-up, from 0 at the hit quickly forward, then back to 0. With a 0.6 s attack hitting
        // at 0.35 s it is about 0.45 at 0.43 s.
        p.weaponReach =
            t < h ? -0.35f * windUp : Mathf::LerpUnclamped(0.6f, 0.0f, Smooth(after)) * strikeIn;
        p.lean = t < h ? -8.0f * windUp : Mathf::LerpUnclamped(14.0f, 0.0f, Smooth(after));
        p.legFront = t < h ? 10.0f * windUp : 25.0f * (1.0f - Smooth(after));
        // The legs mirror each other, so the lunge opens into a stance and closes again as the
        // recovery ends.
        p.legBack = -p.legFront;
      } else {
        // Overhead wind-up, then a hard downward swing.
        p.armFront = t < h ? Mathf::LerpUnclamped(15.0f, 165.0f, windUp)
                           : Mathf::LerpUnclamped(165.0f, -15.0f, strikeIn);
        // Replaces the swing's angle once the recovery passes 0.35 and lifts the arm from -15 to
        // 12 degrees. The swing needs 0.08 s to reach -15, so the two join smoothly only if at
        // least about 0.23 s follow the hit; with 0.25 s the change comes 0.0875 s after it.
        if (t >= h && after > 0.35f)
          p.armFront = Mathf::LerpUnclamped(-15.0f, 12.0f, Smooth((after - 0.35f) / 0.65f));
        p.armBack = t < h ? Mathf::LerpUnclamped(-10.0f, -35.0f, windUp)
                          : Mathf::LerpUnclamped(-35.0f, -10.0f, Smooth(after));
        // Leans back while winding up. After the hit, strikeIn brings the forward lean in from 0
        // while the recovery fades it out.
        p.lean =
            t < h ? -10.0f * windUp : Mathf::LerpUnclamped(16.0f, 0.0f, Smooth(after)) * strikeIn;
        p.legFront = t < h ? 8.0f * windUp : 22.0f * (1.0f - Smooth(after));
        p.legBack = -p.legFront;
      }
      break;
    }
    case FigurePose::Kind::Hurt: {
      float s = std::sin(phase * kTau);
      // Bent back from the first moment, with a small sway on top; negative lean tips the figure
      // backwards.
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
      // The fall takes the first 60% of the animation, 0.48 s of a 0.8 s death, and the fade takes
      // the rest.
      float f = Smooth(t / (d * 0.6f));
      p.fall = 88.0f * f;
      p.armFront = Mathf::LerpUnclamped(30.0f, 150.0f, f);
      p.armBack = Mathf::LerpUnclamped(-20.0f, 120.0f, f);
      p.headTilt = -20.0f * f;
      p.legFront = 15.0f * f;
      p.legBack = -5.0f * f;
      // Fades to 0.65, not to nothing, so the body still shows when the animation ends.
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
  // Keeps references to the builder and the pose, so both must outlive the figure. The tilt is
  // worked out once here: a later change to the pose's lean, fall or spin would have no effect,
  // while bob and fade are read for each shape.
  Figure(MeshBuilder& mb, const UnitTypeConfig& c, const FigurePose& pose)
      : mb_(mb), pose_(pose), scale_(c.height), bulk_(c.bulk) {
    // Lean tips forward, fall and spin tip backwards, so they count with opposite signs.
    float tilt = (pose.lean - pose.fall - pose.spin) * engine::Mathf::Deg2Rad;
    // A tumbling figure turns about its middle, not its feet.
    pivot_ = pose.spin != 0.0f ? 0.5f : 0.0f;
    // Leaning forward turns the figure clockwise about its feet.
    cos_ = std::cos(-tilt);
    sin_ = std::sin(-tilt);
  }

  // Turns the point about the pivot first and adds the bob afterwards, so the bob stays vertical
  // however far the figure is tilted. With a fall of 88 degrees and a height of 0.9, the crown at
  // (0, 1) lands near (-0.9, 0.03), flat behind the feet.
  Vector2 P(Vector2 p) const {
    p.y -= pivot_;
    Vector2 r{p.x * cos_ - p.y * sin_, p.x * sin_ + p.y * cos_};
    return {r.x * scale_, (r.y + pivot_ + pose_.bob) * scale_};
  }
  // Lengths follow the figure's height only. Bulk is left to the parts, which apply it where a
  // heavier build should show.
  float S(float r) const { return r * scale_; }
  // Multiplies the colour's own alpha, so every shape drawn through here fades together in death.
  Color A(Color c) const { return c.WithAlpha(c.a * pose_.fade); }
  float bulk() const { return bulk_; }

  // A limb from a joint at `angle` degrees from hanging down (positive forward).
  static Vector2 Dir(float angle) {
    // 0 degrees gives (0, -1), straight down, and 90 gives (1, 0), straight ahead.
    float a = angle * engine::Mathf::Deg2Rad;
    return {std::sin(a), -std::cos(a)};
  }
  // The direction a held weapon points: forward when the arm hangs down.
  static Vector2 Held(float angle) {
    // A quarter turn ahead of Dir. With the arm wound up to 165 degrees this is about (-0.97,
    // 0.26), so a blade points back over the shoulder before the swing.
    float a = angle * engine::Mathf::Deg2Rad;
    return {std::cos(a), std::sin(a)};
  }

  void Capsule(Vector2 a, Vector2 b, float r, Color c) { mb_.AddCapsule(P(a), P(b), S(r), A(c), 4); }
  void Circle(Vector2 at, float r, Color c) { mb_.AddCircle(P(at), S(r), A(c), 16); }
  void Ellipse(Vector2 at, Vector2 radii, Color c) {
    // Ellipses stay upright; figures only tilt a little while they live.
    mb_.AddEllipse(P(at), {S(radii.x), S(radii.y)}, A(c), 16);
  }
  // The points must run in order round a convex outline. Points past the sixteenth are dropped;
  // the longest outline drawn here has five.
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

// DrawFigure fills this by position and all the fields have the same type, so changing their order
// would swap colours without a compile error.
struct Palette {
  Color team;
  Color teamDark;
  Color skin;
  Color metal;
  Color cloth;
  Color accent;
  Color outline;
};

// The joints and colours that the parts of one two-legged figure share, in figure space.
struct Rig {
  // The two references point at DrawBiped's arguments, so a rig must not outlive that call.
  // DrawBiped names the fields when it fills them, and C++ requires those names to follow the
  // order declared here.
  const Palette& c;
  const FigurePose& p;
  bool bony;         // bare bones instead of cloth limbs
  float w;           // half the torso's width
  float hip;
  float shoulderY;
  float top;         // the top of the torso
  float armLen;
  float legLen;
  float limbR;
  float hr;          // head radius
  Color limb;        // legs (and the back leg, shaded)
  Color strike;      // a blade's metal, flashing white in the hit
  Vector2 shoulderF;
  Vector2 shoulderB;
  Vector2 head;
  Vector2 handF;     // the weapon hand
  Vector2 held;      // the direction the weapon points
};

using Part = void (*)(Figure&, const Rig&);

// One biped type: its head size, whether it is bones, and its parts from back to front.
struct BipedLook {
  eUnitType type = eUnitType::Guard;
  float headRadius = 0.085f;
  bool bony = false;
  // Run in array order, so a later part covers an earlier one. Unused slots are null and skipped;
  // the longest lists use nine of the ten.
  Part parts[10] = {};
};

// --- Body -------------------------------------------------------------------------------------

// The far arm and leg, a shade darker.
void BackLimbs(Figure& f, const Rig& r) {
  const Palette& c = r.c;
  // Limbs are single straight pieces with no elbow or knee, so the hand is simply one arm's length
  // from the shoulder.
  Vector2 handB = r.shoulderB + Figure::Dir(r.p.armBack) * r.armLen;
  f.Capsule(r.shoulderB, handB, r.limbR, Shade(r.bony ? c.skin : c.teamDark, 0.85f));
  Vector2 footB = Vector2{-0.03f, r.hip} + Figure::Dir(r.p.legBack) * r.legLen;
  f.Capsule({-0.03f, r.hip}, footB, r.limbR * 1.1f, Shade(r.limb, 0.8f));
  f.Ellipse(footB + Vector2{0.03f, 0.0f}, {0.05f, 0.025f}, Shade(c.outline, 1.4f));
}

void FrontLeg(Figure& f, const Rig& r) {
  // A leg hanging straight down ends at 0.42 - 0.4 = 0.02, and the boot's ellipse reaches the
  // ground from there. At a 30 degree stride the foot is at about 0.07, since the knee cannot
  // bend.
  Vector2 footF = Vector2{0.03f, r.hip} + Figure::Dir(r.p.legFront) * r.legLen;
  f.Capsule({0.03f, r.hip}, footF, r.limbR * 1.1f, r.limb);
  f.Ellipse(footF + Vector2{0.035f, 0.0f}, {0.055f, 0.027f}, r.c.outline);
}

// The weapon arm, drawn over the weapon's grip.
void FrontArm(Figure& f, const Rig& r) {
  f.Capsule(r.shoulderF, r.handF, r.limbR, r.bony ? r.c.skin : r.c.team);
  f.Circle(r.handF, r.limbR * 1.15f, r.c.skin);
}

void Tunic(Figure& f, const Rig& r, Color cloth) {
  float w = r.w;
  f.Quad({-w, r.hip - 0.03f}, {w, r.hip - 0.03f}, {w * 1.05f, r.top}, {-w * 1.05f, r.top}, cloth);
  // The darker belt overlaps the bottom of the tunic, so it has to be drawn after it.
  f.Quad({-w, r.hip - 0.03f}, {w, r.hip - 0.03f}, {w * 0.95f, r.hip + 0.05f}, {-w * 0.95f, r.hip + 0.05f},
         Shade(r.c.cloth, 0.6f));
}
void TeamTunic(Figure& f, const Rig& r) { Tunic(f, r, r.c.team); }
void ArmourTunic(Figure& f, const Rig& r) { Tunic(f, r, r.c.metal); }
void ClothTunic(Figure& f, const Rig& r) { Tunic(f, r, r.c.cloth); }

// A spine and ribs instead of a tunic.
void Ribcage(Figure& f, const Rig& r) {
  // The widths are fixed, so bulk does not widen the ribs. The four ribs sit at 0.52, 0.575, 0.63
  // and 0.685, below the torso's top at about 0.76.
  const Palette& c = r.c;
  f.Capsule({0.0f, r.hip}, {0.0f, r.top}, 0.02f, c.skin);
  for (int i = 0; i < 4; ++i) {
    float y = r.hip + 0.1f + 0.055f * static_cast<float>(i);
    f.Capsule({-0.07f, y}, {0.07f, y + 0.01f}, 0.012f, c.skin);
  }
  // A hip cloth that shows the team, since the bony limbs take the skin colour instead of the
  // team's.
  f.Quad({-0.08f, r.hip - 0.04f}, {0.08f, r.hip - 0.04f}, {0.07f, r.hip + 0.04f}, {-0.07f, r.hip + 0.04f}, c.team);
}

// A team-coloured tabard over the armour, with shoulder plates.
void Tabard(Figure& f, const Rig& r) {
  const Palette& c = r.c;
  float w = r.w;
  // Covers just over half the torso's width, leaving armour visible on both sides. It must follow
  // the tunic in a parts list or the tunic would hide it.
  f.Quad({-w * 0.55f, r.hip - 0.02f}, {w * 0.55f, r.hip - 0.02f}, {w * 0.55f, r.top - 0.04f},
         {-w * 0.55f, r.top - 0.04f}, c.team);
  f.Circle({-w * 0.9f, r.top - 0.02f}, 0.06f * f.bulk(), Shade(c.metal, 0.9f));
  f.Circle({w * 0.9f, r.top - 0.02f}, 0.06f * f.bulk(), c.metal);
}

// A team-coloured band across the chest.
void Sash(Figure& f, const Rig& r) {
  float w = r.w;
  f.Quad({-w * 0.9f, r.top - 0.1f}, {w * 0.9f, r.top - 0.1f}, {w, r.top - 0.04f}, {-w, r.top - 0.04f}, r.c.team);
}

void Strap(Figure& f, const Rig& r) { f.Capsule({-r.w, r.top - 0.02f}, {r.w * 0.6f, r.hip + 0.02f}, 0.02f, r.c.cloth); }

// --- Gear on the back -------------------------------------------------------------------------

void Quiver(Figure& f, const Rig& r) {
  // Uses fixed points instead of the rig's joints, so it does not rise with the breath. It comes
  // before the tunic in the parts list, which hides its inner edge behind the body.
  f.Quad({-0.16f, 0.5f}, {-0.09f, 0.48f}, {-0.03f, 0.82f}, {-0.1f, 0.84f}, Shade(r.c.cloth, 0.8f));
  for (int i = 0; i < 3; ++i) {
    float x = -0.07f + 0.025f * static_cast<float>(i);
    f.Capsule({x, 0.82f}, {x + 0.02f, 0.9f}, 0.008f, r.c.accent);
  }
}

void Cape(Figure& f, const Rig& r, Color cape) {
  // PoseFor sets breath only for Idle, so the hem swings by up to 0.03 while standing and trails a
  // steady 0.05 further back while walking.
  float sway = 0.03f * r.p.breath + (r.p.kind == FigurePose::Kind::Walk ? 0.05f : 0.0f);
  f.Poly({{-0.04f, r.shoulderY + 0.02f}, {0.05f, r.shoulderY}, {-0.1f - sway, 0.18f}, {-0.22f - sway, 0.22f}}, cape);
}
void TeamCape(Figure& f, const Rig& r) { Cape(f, r, r.c.team); }
void DarkCape(Figure& f, const Rig& r) { Cape(f, r, Shade(r.c.cloth, 0.8f)); }

// --- Heads and headgear -----------------------------------------------------------------------

void Face(Figure& f, const Rig& r) { f.Circle(r.head, r.hr, r.c.skin); }

// Headgear is placed mostly in multiples of the head's radius, so it grows with a larger head.
// This one starts at the middle of the head and leaves the lower half of the face open.
void GuardHelmet(Figure& f, const Rig& r) {
  Vector2 h = r.head;
  float hr = r.hr;
  f.Poly({{h.x - hr * 1.1f, h.y}, {h.x + hr * 1.1f, h.y}, {h.x + hr * 0.8f, h.y + hr * 0.9f},
          {h.x - hr * 0.8f, h.y + hr * 0.9f}}, r.c.metal);
  f.Capsule({h.x - hr * 1.2f, h.y}, {h.x + hr * 1.2f, h.y}, 0.015f, Shade(r.c.metal, 0.8f));
}

void FeatheredHood(Figure& f, const Rig& r) {
  Vector2 h = r.head;
  float hr = r.hr;
  // Slants from behind the head up over the brow, so the front of the face stays open.
  f.Poly({{h.x - hr * 1.15f, h.y - hr * 0.2f}, {h.x + hr * 0.4f, h.y + hr * 1.0f},
          {h.x - hr * 0.2f, h.y + hr * 1.7f}, {h.x - hr * 1.3f, h.y + hr * 0.6f}}, r.c.team);
  f.Capsule({h.x - hr * 0.2f, h.y + hr * 1.6f}, {h.x - hr * 0.9f, h.y + hr * 2.1f}, 0.01f, r.c.accent);
}

// A closed helm with a visor slit and a plume.
void KnightHelm(Figure& f, const Rig& r) {
  Vector2 h = r.head;
  float hr = r.hr;
  // Slightly larger than the head and drawn in its place: the knight's parts have no Face.
  f.Circle(h, hr * 1.05f, r.c.metal);
  f.Quad({h.x + hr * 0.1f, h.y - 0.01f}, {h.x + hr * 1.05f, h.y - 0.01f}, {h.x + hr * 1.05f, h.y + 0.015f},
         {h.x + hr * 0.1f, h.y + 0.015f}, r.c.outline);
  f.Poly({{h.x - hr * 0.2f, h.y + hr}, {h.x + hr * 0.2f, h.y + hr * 1.05f}, {h.x - hr * 0.7f, h.y + hr * 2.0f},
          {h.x - hr * 1.1f, h.y + hr * 1.6f}}, r.c.team);
}

void ConicalHat(Figure& f, const Rig& r) {
  Vector2 h = r.head;
  float hr = r.hr;
  // The brim is three head radii wide and sits above the middle of the head, so the face shows
  // below it.
  f.Poly({{h.x - hr * 1.5f, h.y + hr * 0.5f}, {h.x + hr * 1.5f, h.y + hr * 0.5f}, {h.x, h.y + hr * 1.7f}}, r.c.accent);
  f.Capsule({h.x - hr * 1.4f, h.y + hr * 0.5f}, {h.x + hr * 1.4f, h.y + hr * 0.5f}, 0.012f, r.c.team);
}

// A deep hood with glowing eyes in the dark.
void ShadowHood(Figure& f, const Rig& r) {
  const Palette& c = r.c;
  Vector2 h = r.head;
  float hr = r.hr;
  f.Poly({{h.x - hr * 1.2f, h.y - hr}, {h.x + hr * 1.1f, h.y - hr}, {h.x + hr * 0.9f, h.y + hr * 0.9f},
          {h.x - hr * 0.3f, h.y + hr * 1.5f}, {h.x - hr * 1.2f, h.y + hr * 0.6f}}, Shade(c.cloth, 1.2f));
  // The order matters: hood, then the dark opening, then the eyes on top of it. This type has no
  // Face, so the dark circle is all that shows inside the hood.
  f.Circle({h.x + hr * 0.15f, h.y}, hr * 0.72f, Shade(c.outline, 0.8f));
  f.Circle({h.x + hr * 0.45f, h.y + 0.01f}, 0.016f, c.accent);
  f.Circle({h.x + hr * 0.05f, h.y + 0.01f}, 0.016f, c.accent);
}

// A yellow eye and a tusk.
void OrcFace(Figure& f, const Rig& r) {
  Vector2 h = r.head;
  float hr = r.hr;
  // One eye only, as the head is seen from the side. Eye and tusk have fixed colours, the same for
  // both teams.
  f.Circle({h.x + hr * 0.55f, h.y + hr * 0.2f}, 0.016f, Color::FromHex(0xFFE14D));
  f.Poly({{h.x + hr * 0.5f, h.y - hr * 0.55f}, {h.x + hr * 0.75f, h.y - hr * 0.5f}, {h.x + hr * 0.62f, h.y - hr * 0.05f}},
         Color::FromHex(0xF5F0DC));
}

void Headband(Figure& f, const Rig& r) {
  Vector2 h = r.head;
  float hr = r.hr;
  f.Poly({{h.x - hr * 1.0f, h.y + hr * 0.3f}, {h.x + hr * 0.3f, h.y + hr * 0.9f}, {h.x - hr * 0.6f, h.y + hr * 1.3f}},
         r.c.team);
}

void HornedHelm(Figure& f, const Rig& r) {
  Vector2 h = r.head;
  float hr = r.hr;
  Color horn = Color::FromHex(0xF5F0DC);
  f.Poly({{h.x - hr * 1.05f, h.y + hr * 0.1f}, {h.x + hr * 1.05f, h.y + hr * 0.1f}, {h.x + hr * 0.8f, h.y + hr * 1.0f},
          {h.x - hr * 0.8f, h.y + hr * 1.0f}}, r.c.metal);
  // The horns start just inside the helm's upper edge, so no gap shows between them.
  f.Poly({{h.x - hr * 0.8f, h.y + hr * 0.8f}, {h.x - hr * 0.45f, h.y + hr * 0.95f}, {h.x - hr * 1.4f, h.y + hr * 1.9f}}, horn);
  f.Poly({{h.x + hr * 0.45f, h.y + hr * 0.95f}, {h.x + hr * 0.8f, h.y + hr * 0.8f}, {h.x + hr * 1.3f, h.y + hr * 1.9f}}, horn);
}

// Eye sockets, a jaw and a rusty band.
void Skull(Figure& f, const Rig& r) {
  const Palette& c = r.c;
  Vector2 h = r.head;
  float hr = r.hr;
  // Drawn over Face, which supplies the round bone-coloured head; this adds only the details.
  f.Circle({h.x + hr * 0.45f, h.y + 0.01f}, 0.022f, c.outline);
  f.Circle({h.x + hr * 0.02f, h.y + 0.01f}, 0.022f, c.outline);
  f.Quad({h.x + hr * 0.05f, h.y - hr * 0.75f}, {h.x + hr * 0.75f, h.y - hr * 0.75f}, {h.x + hr * 0.75f, h.y - hr * 0.45f},
         {h.x + hr * 0.05f, h.y - hr * 0.45f}, Shade(c.skin, 0.8f));
  f.Capsule({h.x - hr, h.y + hr * 0.55f}, {h.x + hr * 0.6f, h.y + hr * 0.85f}, 0.02f, c.metal);
}

// A wrapped head showing only the eyes, its tail flying behind.
void Mask(Figure& f, const Rig& r) {
  const Palette& c = r.c;
  Vector2 h = r.head;
  float hr = r.hr;
  // Takes the place of Face: a cloth head first, then a strip of skin, then the eye on the strip.
  f.Circle(h, hr, c.cloth);
  f.Quad({h.x - hr * 0.3f, h.y - 0.005f}, {h.x + hr, h.y - 0.005f}, {h.x + hr, h.y + hr * 0.35f},
         {h.x - hr * 0.3f, h.y + hr * 0.35f}, c.skin);
  f.Circle({h.x + hr * 0.6f, h.y + hr * 0.17f}, 0.013f, c.outline);
  // The loose end moves with the breath while the knot stays put.
  f.Capsule({h.x - hr * 0.6f, h.y - hr * 0.3f}, {h.x - hr * 1.8f, h.y - hr * 0.6f + 0.03f * r.p.breath}, 0.02f, c.team);
}

// --- Weapons, in the front hand ---------------------------------------------------------------

void Sword(Figure& f, const Rig& r) {
  // The weapon's direction turned a quarter turn, used to lay the guard across the blade at
  // whatever angle the arm has.
  Vector2 across{-r.held.y, r.held.x};
  f.Capsule(r.handF, r.handF + r.held * 0.3f, 0.02f, r.strike);
  f.Capsule(r.handF - r.held * 0.02f + across * 0.05f, r.handF - r.held * 0.02f - across * 0.05f, 0.015f, r.c.accent);
}

void LongSword(Figure& f, const Rig& r) {
  Vector2 across{-r.held.y, r.held.x};
  f.Capsule(r.handF, r.handF + r.held * 0.42f, 0.024f, r.strike);
  f.Capsule(r.handF + across * 0.06f, r.handF - across * 0.06f, 0.016f, r.c.accent);
}

void RustyBlade(Figure& f, const Rig& r) {
  // Mixes its own flash, a little weaker than the rig's ready-made strike colour: half white at
  // the hit instead of 0.6.
  f.Capsule(r.handF, r.handF + r.held * 0.3f, 0.018f, Mix(r.c.metal, Color::white(), 0.5f * r.p.strike));
}

// Held level and driven forward by the thrust.
void Spear(Figure& f, const Rig& r) {
  // A fixed direction instead of the rig's held one, so the shaft stays almost level while the arm
  // swings and only the grip follows the hand.
  Vector2 fwd{1.0f, 0.08f};
  // The pose's reach slides the whole spear: fully pulled back, -0.35 moves it about 0.05 behind
  // the hand.
  Vector2 grip = r.handF + fwd * (0.15f * r.p.weaponReach);
  f.Capsule(grip - fwd * 0.28f, grip + fwd * 0.42f, 0.014f, Color::FromHex(0x8B5A2B));
  // The head starts at 0.40, just before the shaft ends at 0.42, so the two overlap.
  f.Poly({grip + fwd * 0.40f + Vector2{0.0f, 0.035f}, grip + fwd * 0.40f - Vector2{0.0f, 0.035f}, grip + fwd * 0.54f},
         r.strike);
}

void DoubleAxe(Figure& f, const Rig& r) {
  Vector2 held = r.held;
  Vector2 end = r.handF + held * 0.34f;
  Vector2 n{-held.y, held.x};
  f.Capsule(r.handF - held * 0.04f, end, 0.02f, Color::FromHex(0x6B4423));
  f.Poly({end - held * 0.12f, end + n * 0.02f, end + n * 0.12f - held * 0.02f, end + n * 0.1f - held * 0.16f}, r.strike);
  // The same blade mirrored across the shaft, so its points run round the other way.
  f.Poly({end - held * 0.12f, end - n * 0.02f, end - n * 0.12f - held * 0.02f, end - n * 0.1f - held * 0.16f}, r.strike);
}

void Warhammer(Figure& f, const Rig& r) {
  Vector2 held = r.held;
  Vector2 end = r.handF + held * 0.42f;
  Vector2 n{-held.y, held.x};
  f.Capsule(r.handF - held * 0.05f, end, 0.022f, Color::FromHex(0x5A3A1E));
  // The head is a block across the shaft's end, from 0.06 before it to 0.08 past it.
  f.Quad(end - n * 0.1f - held * 0.06f, end + n * 0.1f - held * 0.06f, end + n * 0.1f + held * 0.08f,
         end - n * 0.1f + held * 0.08f, Mix(Shade(r.c.metal, 0.8f), Color::white(), 0.5f * r.p.strike));
  f.Capsule(end - n * 0.1f, end + n * 0.1f, 0.012f, r.c.accent);
}

// A dagger in each hand.
void Daggers(Figure& f, const Rig& r) {
  f.Capsule(r.handF, r.handF + r.held * 0.16f, 0.013f, r.strike);
  // The rig stores only the front hand, so the back one is worked out here, 20 degrees further
  // forward than the pose's back arm.
  float back = r.p.armBack + 20.0f;
  Vector2 handB = r.shoulderB + Figure::Dir(back) * r.armLen;
  f.Capsule(handB, handB + Figure::Held(back) * 0.14f, 0.012f, Shade(r.c.metal, 0.8f));
}

// The bow across the front hand; the string drawn back by the other hand.
void Bow(Figure& f, const Rig& r) {
  Vector2 handF = r.handF;
  Vector2 held = r.held;
  Vector2 up{-held.y, held.x};
  Vector2 tipA = handF + up * 0.2f - held * 0.02f;
  Vector2 tipB = handF - up * 0.2f - held * 0.02f;
  Vector2 bend = handF + held * 0.06f;
  f.Capsule(tipA, bend, 0.013f, Color::FromHex(0x8B5A2B));
  f.Capsule(bend, tipB, 0.013f, Color::FromHex(0x8B5A2B));
  // The string sits 0.05 behind the hand at rest and 0.23 at full draw.
  Vector2 nock = handF - held * (0.05f + 0.18f * r.p.weaponReach);
  f.Capsule(tipA, nock, 0.004f, Color::FromHex(0xEDEDED));
  f.Capsule(nock, tipB, 0.004f, Color::FromHex(0xEDEDED));
  // The arrow shows only while the string is drawn, so it leaves the bow just after the hit
  // moment.
  if (r.p.weaponReach > 0.05f) f.Capsule(nock, handF + held * 0.12f, 0.007f, r.c.accent);
}

// A crossbow held level.
void Crossbow(Figure& f, const Rig& r) {
  const Color accent = r.c.accent;
  // Fixed like the spear's line: the crossbow follows the hand's place but not the arm's angle.
  Vector2 fwd{1.0f, 0.0f};
  Vector2 grip = r.handF;
  Vector2 limbUp = grip + fwd * 0.15f + Vector2{0.0f, 0.12f};
  Vector2 limbDown = grip + fwd * 0.15f - Vector2{0.0f, 0.12f};
  // A shorter draw than the bow's, from 0.02 to 0.08 behind the grip.
  Vector2 nock = grip - fwd * (0.02f + 0.06f * r.p.weaponReach);
  f.Capsule(grip - fwd * 0.1f, grip + fwd * 0.2f, 0.02f, Color::FromHex(0x3A2A20));
  f.Capsule(limbUp, grip + fwd * 0.19f, 0.011f, accent);
  f.Capsule(limbDown, grip + fwd * 0.19f, 0.011f, accent);
  f.Capsule(limbUp, nock, 0.004f, accent);
  f.Capsule(limbDown, nock, 0.004f, accent);
}

// --- Gear in front of everything --------------------------------------------------------------

void KiteShield(Figure& f, const Rig& r) {
  // Hangs from the back shoulder but is drawn last, in front of the body. It follows half of the
  // back arm's swing: an arm moving between -22 and 22 degrees moves the shield only between 19
  // and 41.
  Vector2 s = r.shoulderB + Figure::Dir(r.p.armBack * 0.5f + 30.0f) * 0.16f + Vector2{0.1f, -0.04f};
  f.Quad(s + Vector2{-0.07f, -0.14f}, s + Vector2{0.07f, -0.12f}, s + Vector2{0.07f, 0.12f}, s + Vector2{-0.07f, 0.14f},
         r.c.team);
  f.Quad(s + Vector2{-0.015f, -0.12f}, s + Vector2{0.015f, -0.12f}, s + Vector2{0.015f, 0.12f},
         s + Vector2{-0.015f, 0.12f}, r.c.accent);
  f.Quad(s + Vector2{-0.065f, -0.015f}, s + Vector2{0.065f, -0.015f}, s + Vector2{0.065f, 0.015f},
         s + Vector2{-0.065f, 0.015f}, r.c.accent);
}

void RoundShield(Figure& f, const Rig& r) {
  // Damped like the kite shield, then built from three discs, each covering the middle of the one
  // before.
  Vector2 s = r.shoulderB + Figure::Dir(r.p.armBack * 0.5f + 25.0f) * 0.17f + Vector2{0.09f, 0.0f};
  f.Circle(s, 0.085f, Shade(r.c.metal, 0.9f));
  f.Circle(s, 0.06f, r.c.team);
  f.Circle(s, 0.02f, r.c.metal);
}

// --- The types --------------------------------------------------------------------------------

constexpr float kOrcHead = 0.095f;

// clang-format off
constexpr BipedLook kBipeds[] = {
    {.type = eUnitType::Guard,
     .parts = {BackLimbs, TeamTunic, FrontLeg, Face, GuardHelmet, Sword, FrontArm, KiteShield}},
    {.type = eUnitType::Archor,
     .parts = {BackLimbs, Quiver, TeamTunic, FrontLeg, Face, FeatheredHood, Bow, FrontArm}},
    {.type = eUnitType::Knight,
     .parts = {BackLimbs, TeamCape, ArmourTunic, Tabard, FrontLeg, KnightHelm, LongSword, FrontArm}},
    {.type = eUnitType::Spear,
     .parts = {BackLimbs, TeamTunic, FrontLeg, Face, ConicalHat, Spear, FrontArm}},
    {.type = eUnitType::DarkHunter,
     .parts = {BackLimbs, DarkCape, ClothTunic, Sash, FrontLeg, ShadowHood, Crossbow, FrontArm}},
    {.type = eUnitType::OrcWarrior, .headRadius = kOrcHead,
     .parts = {BackLimbs, TeamTunic, Strap, FrontLeg, Face, OrcFace, Headband, DoubleAxe, FrontArm}},
    {.type = eUnitType::OrcChampion, .headRadius = kOrcHead,
     .parts = {BackLimbs, ArmourTunic, Tabard, FrontLeg, Face, OrcFace, HornedHelm, Warhammer, FrontArm}},
    {.type = eUnitType::SkeletonWarrior, .bony = true,
     .parts = {BackLimbs, Ribcage, FrontLeg, Face, Skull, RustyBlade, FrontArm, RoundShield}},
    {.type = eUnitType::Assassin,
     .parts = {BackLimbs, ClothTunic, Sash, FrontLeg, Mask, Daggers, FrontArm}},
};
// clang-format on

const BipedLook* BipedLookFor(eUnitType type) {
  // The wolf rider has no entry, and the null result is what sends DrawFigure to the mounted
  // drawing. The pointer leads into the constant table, so callers do not own it.
  for (const BipedLook& look : kBipeds)
    if (look.type == type) return &look;
  return nullptr;
}

// A two-legged fighter: its type's parts drawn back to front on one shared rig.
void DrawBiped(Figure& f, const BipedLook& look, const Palette& c, const FigurePose& p) {
  // The shoulders rise by up to 0.01 with the breath and carry the torso's top, the head and the
  // arms with them, while the hip stays at 0.42. Torso width grows with bulk but limb thickness
  // only with its square root: a bulk of 1.44 makes the torso 1.44 times as wide and the limbs 1.2
  // times as thick.
  const float shoulderY = 0.72f + 0.01f * p.breath;
  // The head's centre is 0.1 above this, at 0.86 at rest. Head tilt only shifts it a little
  // forward or back, as a round head shows no turn.
  const float top = shoulderY + 0.04f;
  const float armLen = 0.27f;
  const Vector2 shoulderF{0.03f, shoulderY};
  Rig rig{.c = c,
          .p = p,
          .bony = look.bony,
          .w = 0.11f * f.bulk(),
          .hip = 0.42f,
          .shoulderY = shoulderY,
          .top = top,
          .armLen = armLen,
          .legLen = 0.4f,
          .limbR = look.bony ? 0.025f : 0.045f * std::sqrt(f.bulk()),
          .hr = look.headRadius,
          .limb = look.bony ? c.skin : c.cloth,
          .strike = Mix(c.metal, Color::white(), 0.6f * p.strike),
          .shoulderF = shoulderF,
          .shoulderB = {-0.04f, shoulderY},
          .head = {0.01f + 0.02f * std::sin(p.headTilt * engine::Mathf::Deg2Rad), top + 0.1f},
          .handF = shoulderF + Figure::Dir(p.armFront) * armLen,
          .held = Figure::Held(p.armFront)};
  for (Part part : look.parts)
    if (part) part(f, rig);
}

// A wolf with a small rider.
void DrawWolfRider(Figure& f, const Palette& c, const FigurePose& p) {
  // Full leg swing only when walking; in other poses the legs move at 0.3 of it.
  float run = p.kind == FigurePose::Kind::Walk ? 1.0f : 0.3f;
  // The walk swings legFront by 30 degrees each way, so this is the stride as a fraction. In an
  // attack the lunge of 25 degrees gives 0.83, which moves the wolf's legs by about 6 degrees.
  float gait = p.legFront / 30.0f;  // −1..1
  Color fur = c.cloth;
  Color furDark = Shade(fur, 0.75f);
  const float hipY = 0.3f;
  // Far legs.
  f.Capsule({-0.2f, hipY}, Vector2{-0.2f, hipY} + Figure::Dir(-25.0f * gait * run) * 0.28f, 0.035f, furDark);
  // Diagonal legs share a sign: the far front leg moves with the near hind one, and the far hind
  // leg with the near front one, as in a trot.
  f.Capsule({0.18f, hipY}, Vector2{0.18f, hipY} + Figure::Dir(25.0f * gait * run) * 0.28f, 0.035f, furDark);
  // Tail.
  f.Capsule({-0.27f, hipY + 0.08f}, {-0.42f, hipY + 0.16f + 0.04f * p.breath}, 0.04f, fur);
  // Body and head.
  f.Ellipse({0.0f, hipY + 0.06f}, {0.28f, 0.12f}, fur);
  f.Ellipse({0.0f, hipY + 0.02f}, {0.2f, 0.06f}, Shade(fur, 1.15f));
  // The head jerks up at the hit and sinks as the strike fades; muzzle, ear, eye and tooth are
  // placed from it and move along.
  Vector2 head{0.3f, hipY + 0.16f + 0.05f * p.strike};
  f.Circle(head, 0.09f, fur);
  f.Poly({head + Vector2{0.03f, 0.03f}, head + Vector2{0.2f, -0.01f}, head + Vector2{0.18f, -0.05f}, head + Vector2{0.02f, -0.07f}}, fur);
  f.Poly({head + Vector2{-0.05f, 0.06f}, head + Vector2{0.0f, 0.07f}, head + Vector2{-0.04f, 0.16f}}, furDark);
  f.Circle(head + Vector2{0.06f, 0.03f}, 0.014f, Color::FromHex(0xFFE14D));
  // The tooth shows for the first 45% of the recovery, while the strike is still above 0.1.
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
  // The rider's arm takes 0.8 of the pose's angle plus 30 degrees, so the 95 degrees at the hit
  // become 106.
  Vector2 hand = shoulder + Figure::Dir(p.armFront * 0.8f + 30.0f) * 0.16f;
  Vector2 fwd{1.0f, 0.1f};
  Vector2 grip = hand + fwd * (0.12f * p.weaponReach);
  f.Capsule(grip - fwd * 0.2f, grip + fwd * 0.36f, 0.012f, Color::FromHex(0x8B5A2B));
  f.Poly({grip + fwd * 0.34f + Vector2{0.0f, 0.03f}, grip + fwd * 0.34f - Vector2{0.0f, 0.03f}, grip + fwd * 0.46f},
         Mix(c.metal, Color::white(), 0.6f * p.strike));
  // Drawn after the spear, so the arm covers the grip.
  f.Capsule(shoulder, hand, 0.03f, c.skin);
}

}  // namespace

void DrawFigure(MeshBuilder& mb, eUnitType type, eUnitTeamType team, const FigurePose& pose) {
  // An unknown type gets the Guard's settings. The choice of drawing below uses the type in these
  // settings, not the argument, so such a unit is drawn as a Guard and not as the wolf rider.
  const UnitTypeConfig& cfg = UnitConfigFor(type);
  // The shadow stays on the ground while the body flies, shrinking with the height.
  float shadowScale = std::max(0.35f, 1.0f - pose.height * 0.15f);
  // The mesh moves with the body, so the shadow is pushed down by the same height to stay on the
  // ground. It bypasses the figure's tilt and bob and is added first, beneath the body. At a
  // height of 2 it has 0.7 of its size, and it stops shrinking at 0.35.
  mb.AddEllipse({0.0f, -pose.height + 0.01f}, {0.3f * cfg.bulk * shadowScale, 0.08f * shadowScale},
                Color(0.0f, 0.0f, 0.0f, 0.28f * pose.fade), 18);
  Palette pal{TeamColor(team), TeamColorDark(team), cfg.skin, cfg.metal, cfg.cloth, cfg.accent,
              Color::FromHex(0x1E1A18)};
  Figure f(mb, cfg, pose);
  if (const BipedLook* look = BipedLookFor(cfg.type))
    DrawBiped(f, *look, pal, pose);
  else
    DrawWolfRider(f, pal, pose);  // the one mounted figure
}

void UnitFigureRenderer::Awake() {
  skeleton_ = GetComponent<engine::SkeletonAnimation>();
  ani_ = GetComponent<UnitAniBase>();
  // Sought up the hierarchy, because the figure may sit on a child of the unit. The methods below
  // check all three pointers, so a figure can be drawn without them.
  unit_ = GetComponentInParent<UnitBase>();
}

FigurePose UnitFigureRenderer::CurrentPose() const {
  // With no track playing, the figure stands at the start of a one-second idle.
  FigurePose::Kind kind = FigurePose::Kind::Idle;
  float time = 0.0f;
  float duration = 1.0f;
  const UnitTypeConfig& cfg = UnitConfigFor(unitType);
  if (skeleton_ && skeleton_->state().current()) {
    const engine::TrackEntry* e = skeleton_->state().current();
    std::string_view name = e->animationName();
    time = e->animationTime();
    duration = e->animation().duration();
    // The unit's own animation names win over the type's defaults. A name that matches none of the
    // four, such as the default "stun", is drawn as Idle but keeps its own time and length.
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
  // The hit moment comes from the type's settings, not from the track, so it has to match the
  // length and hit event of the attack animation that plays.
  FigurePose pose = PoseFor(unitType, kind, time, duration, cfg.attackHitTime);
  // The body's local y counts in its parent's units; the figure is drawn in the body's own.
  const engine::Transform* t = transform();
  // Converts the lift from the parent's units into the body's. With the parent at a world scale of
  // 0.125 and the body at 1, a local y of 4.5 gives 0.5625.
  float unitsPerLift = t->parent() ? t->parent()->lossyScale().y / t->lossyScale().y : 1.0f;
  // Below the ground counts as on it. A height of 0.5625 gives a spin of 22.5 degrees; a dying
  // unit gets none, as its fall already turns it.
  pose.height = std::max(0.0f, t->localPosition().y * unitsPerLift);
  // Knocked into the air: a tumble that grows with the height.
  if (pose.height > 0.05f && kind != FigurePose::Kind::Death) pose.spin = 40.0f * pose.height;
  return pose;
}

void UnitFigureRenderer::Render(engine::RenderContext& ctx) {
  // A figure with no unit above it takes the ally colours.
  eUnitTeamType team = unit_ ? unit_->Team() : eUnitTeamType::Ally;
  // Without this, the shapes of earlier frames would pile up in the builder.
  builder_.Clear();
  DrawFigure(builder_, unitType, team, CurrentPose());
  // Made once and handed to the base renderer; later frames write new shapes into the same mesh.
  if (!mesh_) {
    mesh_ = std::make_shared<engine::Mesh>();
    SetMesh(mesh_);
  }
  builder_.WriteTo(*mesh_);
  // Figures are drawn facing right, so turning left is left to the renderer's flip. It is set
  // before the base class draws, so it applies to this frame.
  SetFlipX(skeleton_ && skeleton_->flipX());
  MeshRenderer::Render(ctx);
}
