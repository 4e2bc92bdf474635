#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace Kelvane::PopUps {

// One floating number: it appears at a point, rises for its life time while it fades out,
// turned to the camera's orientation, then switches itself off and raises OnComplete.
class PopUpView : public engine::Component, public engine::IInjectable {
 public:
  static constexpr float DEFAULT_Y_MOVE_OFFSET = 3.0f;
  static constexpr float DEFAULT_LIFE_TIME = 1.0f;

  // Scene settings: the number's label, the coin picture shown for money, how far it rises
  // (world units) and for how long (seconds of game time).
  void SetText(engine::Text* text);
  void SetMoneyTexture(engine::GameObject* moneyTexture);
  void SetYMoveOffset(float offset) { _yMoveOffset = offset; }
  void SetLifeTime(float seconds) { _lifeTime = seconds; }
  engine::Text* Text() const { return _text.Get(); }
  engine::GameObject* MoneyTexture() const { return _moneyTexture.Get(); }
  float YMoveOffset() const { return _yMoveOffset; }
  float LifeTime() const { return _lifeTime; }

  void Inject(const engine::Container& container) override;
  void Constructor(engine::Camera* mainCamera);

  // Red number, no coin.
  void ShowDamagePopUp(engine::Vector3 position, const std::string& text);
  // Green number with the coin.
  void ShowMoneyPopUp(engine::Vector3 position, const std::string& text);

  // Raised when the pop-up has vanished.
  engine::Event<PopUpView&> OnComplete;

 protected:
  void AfterFrameSteps() override;

 private:
  void Show(engine::Vector3 position, const std::string& text);
  void FaceCamera();
  void Complete();

  engine::Handle<engine::Text> _text;
  engine::Handle<engine::GameObject> _moneyTexture;
  engine::Handle<engine::Camera> _camera;
  float _yMoveOffset = DEFAULT_Y_MOVE_OFFSET;
  float _lifeTime = DEFAULT_LIFE_TIME;
};

}  // namespace Kelvane::PopUps
