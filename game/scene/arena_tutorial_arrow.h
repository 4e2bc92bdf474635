#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace Kelvane::LevelArena {

// The arena's guide: a line from the player to the arena's centre whose arrow texture scrolls
// along it toward the centre. Shown from the first frame; hidden, it stands still.
class ArenaTutorialArrow : public engine::Component {
 public:
  static constexpr float DEFAULT_ANIMATION_SPEED = 1.0f;

  // Scene settings: the player whose position starts the line, the point it ends at (the world
  // origin unless set), and texture lengths scrolled per second of game time.
  void SetPlayer(engine::GameObject* player);
  engine::GameObject* Player() const;
  void SetCentre(engine::Vector3 centre) { _centre = centre; }
  engine::Vector3 Centre() const { return _centre; }
  void SetAnimationSpeed(float speed) { _animationSpeed = speed; }
  float AnimationSpeed() const { return _animationSpeed; }
  // World units one arrow of the texture covers along the line: the texture is tiled to the
  // line's length each frame so arrows keep their size. 0 leaves the material's tiling alone.
  void SetTextureTileLength(float worldUnits) { _textureTileLength = worldUnits; }
  float TextureTileLength() const { return _textureTileLength; }

  bool IsActive() const { return _isActive; }
  float TextureOffset() const { return _textureOffset; }

  void Show();
  void Hide();

 protected:
  void Created() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  engine::Handle<engine::GameObject> _player;
  engine::Handle<engine::LineRenderer> _line;
  engine::Vector3 _centre = engine::Vector3::Zero();
  float _animationSpeed = DEFAULT_ANIMATION_SPEED;
  float _textureTileLength = 0;
  float _textureOffset = 0;
  bool _isActive = false;
};

}  // namespace Kelvane::LevelArena
