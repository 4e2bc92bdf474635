#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"

namespace engine {
class LineRenderer;
class ParticleEffect;
}  // namespace engine

namespace Kelvane {

// One laser beam: a two-point line from this object along its forward direction to the first
// obstacle on the collision layers, or to its reach. A hit effect burns where it strikes and a
// flash plays with it. The textures are tiled by the beam's length, one frame late (the tiling a
// frame sets is the length measured in the frame before), so they do not stretch. It deals no
// damage.
class EyeLaser : public engine::Component {
 public:
  static constexpr std::string_view MAIN_TEXT = "_MainTex";
  static constexpr std::string_view TEXTURE_NOISE = "_Noise";

  // Scene settings.
  // What stops the beam.
  void SetCollisionLayers(uint32_t layerMask) { _collisionLayers = layerMask; }
  uint32_t CollisionLayers() const { return _collisionLayers; }
  void SetHitEffect(engine::ParticleEffect* effect);
  engine::ParticleEffect* HitEffect() const { return _hitEffect.Get(); }
  void SetFlashEffect(engine::ParticleEffect* effect);
  engine::ParticleEffect* FlashEffect() const { return _flashEffect.Get(); }
  // World units the hit effect stands off the struck surface, along its normal.
  void SetHitOffset(float offset) { _hitOffset = offset; }
  // Reach in world units.
  void SetMaxLength(float length) { _maxLength = length; }
  float MaxLength() const { return _maxLength; }
  // Tiles per world unit of beam.
  void SetMainTextureLength(float tilesPerUnit) { _mainTextureLength = tilesPerUnit; }
  void SetNoiseTextureLength(float tilesPerUnit) { _noiseTextureLength = tilesPerUnit; }
  // The hit effect takes the beam's rotation instead of facing away from the surface.
  void SetIsUseLaserRotation(bool use) { _isUseLaserRotation = use; }

  // The beam, found on this object before the first frame.
  engine::LineRenderer* Laser() const { return _laser.Get(); }
  // The beam renderer has been switched on once.
  bool LaserSaver() const { return _laserSaver; }
  // The tiling the next frame gives the main and the noise texture.
  engine::Vector2 NextMainTextureTiling() const { return {_length.x, _length.y}; }
  engine::Vector2 NextNoiseTextureTiling() const { return {_length.z, _length.w}; }

 protected:
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  struct Tiling {
    float x = 1, y = 1, z = 1, w = 1;
  };

  void ApplyTiling();

  engine::Handle<engine::ParticleEffect> _hitEffect;
  engine::Handle<engine::ParticleEffect> _flashEffect;
  engine::Handle<engine::LineRenderer> _laser;
  uint32_t _collisionLayers = 0;
  float _hitOffset = 0;
  float _maxLength = 0;
  float _mainTextureLength = 1;
  float _noiseTextureLength = 1;
  bool _isUseLaserRotation = false;
  bool _laserSaver = false;
  Tiling _length;
};

}  // namespace Kelvane
