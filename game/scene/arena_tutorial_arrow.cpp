/*
 * Keeps a two-point line and its material's texture up to date each frame. Created finds the line
 * renderer on the same object, BeforeFirstFrame switches it on through Show, and FrameStep works
 * only while _isActive is set. Hide keeps the accumulated offset, so a later Show resumes the
 * scroll where it stopped.
 */
#include "game/scene/arena_tutorial_arrow.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"

namespace Kelvane::LevelArena {

void ArenaTutorialArrow::SetPlayer(engine::GameObject* player) { _player.Reset(player); }

engine::GameObject* ArenaTutorialArrow::Player() const { return _player.Get(); }

void ArenaTutorialArrow::Created() { _line.Reset(GetComponent<engine::LineRenderer>()); }

void ArenaTutorialArrow::BeforeFirstFrame() { Show(); }

void ArenaTutorialArrow::Show() {
  _isActive = true;
  if (engine::LineRenderer* line = _line.Get()) line->SetEnabled(true);
}

void ArenaTutorialArrow::Hide() {
  _isActive = false;
  if (engine::LineRenderer* line = _line.Get()) line->SetEnabled(false);
}

void ArenaTutorialArrow::FrameStep() {
  if (!_isActive) return;
  engine::LineRenderer* line = _line.Get();
  if (!line) return;
  // Without a player the line keeps its last points, yet its texture still scrolls.
  if (engine::GameObject* player = _player.Get()) {
    if (line->PositionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, player->GetTransform().Position());
    line->SetPosition(1, _centre);
  }
  _textureOffset += _animationSpeed * App().GetTime().DeltaTime();
  engine::Material* material = line->GetMaterial();
  if (!material) return;
  material->SetMainTextureOffset({-_textureOffset, 0});
  if (_textureTileLength > 0) {
    const float length = engine::Vector3::Distance(line->GetPosition(0), line->GetPosition(1));
    // A 12-unit line with a tile length of 3 repeats the texture 4 times; the y scale is kept.
    material->SetMainTextureScale({length / _textureTileLength, material->MainTextureScale().y});
  }
}

}  // namespace Kelvane::LevelArena
