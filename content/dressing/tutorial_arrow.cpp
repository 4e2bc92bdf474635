/*
 * Draws a textured line from the player to a centre point and hides it on arrival. The line, the
 * ArenaTutorialArrow and the TutorialArrowHider share one object; the hider relies on that,
 * finding the arrow with GetComponent each frame and reading the player and centre from it.
 */
#include "content/dressing/tutorial_arrow.h"

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/scene/arena_tutorial_arrow.h"

namespace content {

namespace {
constexpr float ARROW_WIDTH = 0.6f;
constexpr engine::Color ARROW_COLOR{1.0f, 0.85f, 0.1f, 0.85f};
}  // namespace

Kelvane::LevelArena::ArenaTutorialArrow& BuildTutorialArrow(engine::Scene& scene, engine::Transform& player,
                                                            engine::Vector3 centre) {
  engine::GameObject& object = scene.CreateObject("TutorialArrow");
  auto& line = object.AddComponent<engine::LineRenderer>();
  line.SetUseWorldSpace(true);
  line.SetWidth(ARROW_WIDTH);
  line.SetPositions({player.Position(), centre});
  auto material =
      std::make_shared<engine::Material>("TutorialArrow", ARROW_COLOR, engine::Material::RenderMode::Transparent);
  material->SetTexture(engine::Material::MAIN_TEXTURE, "arrow");
  line.SetSharedMaterial(material);

  auto& arrow = object.AddComponent<Kelvane::LevelArena::ArenaTutorialArrow>();
  arrow.SetPlayer(&player.Object());
  arrow.SetCentre(centre);
  arrow.SetAnimationSpeed(TUTORIAL_ARROW_SPEED);
  arrow.SetTextureTileLength(TUTORIAL_ARROW_TILE_LENGTH);
  object.AddComponent<TutorialArrowHider>();
  return arrow;
}

void TutorialArrowHider::FrameStep() {
  auto* arrow = GetComponent<Kelvane::LevelArena::ArenaTutorialArrow>();
  engine::GameObject* player = arrow ? arrow->Player() : nullptr;
  // Nothing to do without an arrow or a player, or once the arrow is no longer active.
  if (!arrow || !player || !arrow->IsActive()) return;
  const engine::Vector3 p = player->GetTransform().Position(), c = arrow->Centre();
  // Height is ignored, and squares are compared to avoid a square root: offsets of 2 and 3 give
  // 13, within 16, and hide the arrow; 3 and 3 give 18 and do not.
  const float dx = p.x - c.x, dz = p.z - c.z;
  if (dx * dx + dz * dz <= REACHED_DISTANCE * REACHED_DISTANCE) arrow->Hide();
}

}  // namespace content
