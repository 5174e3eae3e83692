/*
 * Builds the pooled battle objects that are not units: groups, arrows, coins and damage numbers.
 * Each template pairs a name with a factory, and nothing is created until a pool runs that
 * factory. A factory puts PoolObject on the root, adds any children, and points the behaviour
 * component's fields at them, so every copy refers only to its own parts.
 */
#include "content/battle/battle_templates.h"

#include "content/battle/battle_setup.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/coin_effect.h"
#include "game/battle/damage_text.h"
#include "game/battle/pool_object.h"
#include "game/battle/projectile_base.h"
#include "game/battle/projectile_body_base.h"
#include "game/battle/unit_group.h"

namespace {

using engine::Color;
using engine::GameObject;

// Shared by both arrow kinds. The root gets the ProjectileBase with the speed, and the child gets
// everything that is seen or hit, so the caller only chooses name, colour, speed and radius.
GameObject* BuildArrow(const char* name, Color shaft, float speed, float hitRadius) {
  engine::ConstructionScope scope;
  GameObject* root = GameObject::Create(name);
  root->AddComponent<PoolObject>();
  auto* projectile = root->AddComponent<ProjectileBase>();
  projectile->speed = speed;
  GameObject* body = GameObject::Create("Body", root->transform());
  // The layer goes on the child because that is where the collider is. RegisterBattleLayers lets
  // this layer meet units and nothing else.
  body->SetLayer(BattleLayerNumbers::PROJECTILE);
  auto* sprite = body->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::ProceduralArt::Arrow(40, shaft));
  auto* hit = body->AddComponent<engine::CircleCollider2D>();
  // A trigger reports the overlap without pushing the unit it touches.
  hit->SetIsTrigger(true);
  hit->SetRadius(hitRadius);
  auto* flying = body->AddComponent<ProjectileBodyBase>();
  flying->trBody = body->transform();
  // Links the two halves: the root reaches its body through this field, and the body already holds
  // its own transform in trBody.
  projectile->body = flying;
  return root;
}

}  // namespace

// The root carries only behaviour, with no picture or collider of its own.
engine::Template UnitGroupTemplate() {
  return {"UnitGroup", [] {
            engine::ConstructionScope scope;
            GameObject* go = GameObject::Create("UnitGroup");
            go->AddComponent<PoolObject>();
            go->AddComponent<UnitGroup>();
            return go;
          }};
}

engine::Template ArrowTemplate() {
  return {"Arrow", [] { return BuildArrow("Arrow", Color::FromHex(0xC9A46A), 2.0f, 0.08f); }};
}

// A speed of 2.2 against 2.0 makes it a tenth faster than the plain arrow. The hit radius is the
// same 0.08, so a change to that should be weighed for both.
engine::Template DarkArrowTemplate() {
  return {"DarkArrow", [] { return BuildArrow("DarkArrow", Color::FromHex(0x7B3FD1), 2.2f, 0.08f); }};
}

engine::Template CoinTemplate() {
  return {"Coin", [] {
            engine::ConstructionScope scope;
            GameObject* root = GameObject::Create("Coin");
            root->AddComponent<PoolObject>();
            // Shadow and body are siblings, not parent and child, so the coin can rise and fall
            // while its shadow stays where it is.
            GameObject* shadow = GameObject::Create("Shadow", root->transform());
            auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
            shadowSprite->SetSprite(engine::ProceduralArt::Shadow(110, 40));
            // Well above the ground tiles, which BuildBattlefield draws at -2000.
            shadowSprite->SetSortingOrder(100);
            shadow->transform()->SetLocalPosition({0.0f, -0.55f, 0.0f});
            GameObject* body = GameObject::Create("Body", root->transform());
            auto* sprite = body->AddComponent<engine::SpriteRenderer>();
            sprite->SetSprite(engine::ProceduralArt::Coin(128));
            auto* coin = root->AddComponent<CoinEffect>();
            coin->trBody = body->transform();
            coin->trShadow = shadow->transform();
            return root;
          }};
}

// This object lives on a canvas, so the root and both texts use RectTransform. The root's
// CanvasGroup lets the number and its shade fade together.
engine::Template DamageTextTemplate() {
  return {"DamageText", [] {
            engine::ConstructionScope scope;
            GameObject* root = GameObject::Create("DamageText");
            auto* rt = root->AddComponent<engine::RectTransform>();
            rt->SetSizeDelta({220.0f, 90.0f});
            root->AddComponent<PoolObject>();
            auto* group = root->AddComponent<engine::CanvasGroup>();
            // Numbers can pass over buttons, and they must not take the taps.
            group->SetBlocksRaycasts(false);
            // A dark copy under the number keeps it readable on grass and on sand.
            GameObject* shade = GameObject::Create("Shade", root->transform());
            auto* shadeRt = shade->AddComponent<engine::RectTransform>();
            // Corner-to-corner anchors with a zero size delta make the shade exactly as large as
            // the root, 220 by 90; the offset below then moves it 3 right and 3 down.
            shadeRt->SetAnchors({0, 0}, {1, 1});
            shadeRt->SetSizeDelta({0, 0});
            shadeRt->SetAnchoredPosition({3.0f, -3.0f});
            auto* shadeText = shade->AddComponent<engine::Text>();
            shadeText->SetFontSize(52);
            shadeText->SetFontStyle(engine::FontStyle::Bold);
            shadeText->SetAlignment(engine::TextAnchor::MiddleCenter);
            shadeText->SetColor(Color(0.0f, 0.0f, 0.0f, 0.6f));
            shadeText->SetRaycastTarget(false);
            // Created after the shade so that it draws on top. Font size, style and alignment must
            // stay equal in both, or the dark copy no longer lines up with the number.
            GameObject* label = GameObject::Create("Text", root->transform());
            auto* labelRt = label->AddComponent<engine::RectTransform>();
            labelRt->SetAnchors({0, 0}, {1, 1});
            labelRt->SetSizeDelta({0, 0});
            auto* text = label->AddComponent<engine::Text>();
            text->SetFontSize(52);
            text->SetFontStyle(engine::FontStyle::Bold);
            text->SetAlignment(engine::TextAnchor::MiddleCenter);
            text->SetRaycastTarget(false);
            auto* damage = root->AddComponent<DamageText>();
            // Neither text has a string yet. DamageText is given both, because the shade has to
            // show the same number as the front text.
            damage->textDamage = text;
            damage->cgDamage = group;
            damage->rtDamage = rt;
            damage->textShadow = shadeText;
            return root;
          }};
}
