#pragma once

#include <memory>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class SkeletonAnimation;
}
class UnitAniBase;
class UnitBase;

// Where a figure's limbs are in one moment of an animation. Angles in degrees: limbs from
// hanging straight down, positive swinging forward; lean and fall about the feet.
struct FigurePose {
  enum class Kind { Idle, Walk, Attack, Hurt, Death };
  Kind kind = Kind::Idle;
  float lean = 0.0f;      // forward tilt of the whole figure
  float fall = 0.0f;      // backward fall of a dying figure (0..90)
  float bob = 0.0f;       // vertical lift, in figure heights
  float breath = 0.0f;    // torso stretch, −1..1
  float legFront = 0.0f;
  float legBack = 0.0f;
  float armFront = 10.0f;  // the weapon arm
  float armBack = -10.0f;
  float headTilt = 0.0f;
  float weaponReach = 0.0f;  // a thrust or a drawn string, 0..1
  float strike = 0.0f;       // 1 in the moment of the hit, fading after
  float fade = 1.0f;         // opacity of a fallen figure
  float spin = 0.0f;         // a tumble in the air (degrees), on top of lean and fall
  float height = 0.0f;       // the body's height above the ground, in its own units (the shadow stays below)
};

// The pose of a unit type for an animation kind at a time into it (seconds) of a given length,
// with the attack's hit moment.
FigurePose PoseFor(eUnitType type, FigurePose::Kind kind, float time, float duration, float hitTime);

// Draws one figure in that pose into the builder, in the body's local space, facing +x.
void DrawFigure(engine::MeshBuilder& mb, eUnitType type, eUnitTeamType team, const FigurePose& pose);

// A unit's picture: each drawn frame it poses the unit type's figure from the skeleton's current
// animation and time, mirrored when the skeleton is flipped and white while "_FillPhase" is 1.
// Nothing is built in frames that are not drawn.
class UnitFigureRenderer : public engine::MeshRenderer {
 public:
  eUnitType unitType = eUnitType::Guard;

  void Render(engine::RenderContext& ctx) override;
  // The pose the figure has now (for tests and tools).
  FigurePose CurrentPose() const;

 protected:
  void Awake() override;

 private:
  engine::SkeletonAnimation* skeleton_ = nullptr;
  UnitAniBase* ani_ = nullptr;
  UnitBase* unit_ = nullptr;
  std::shared_ptr<engine::Mesh> mesh_;
  engine::MeshBuilder builder_;
};
