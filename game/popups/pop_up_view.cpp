#include "game/popups/pop_up_view.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Kelvane::PopUps {

void PopUpView::SetText(engine::Text* text) { _text.Reset(text); }

void PopUpView::SetMoneyTexture(engine::GameObject* moneyTexture) { _moneyTexture.Reset(moneyTexture); }

void PopUpView::Constructor(engine::Camera* mainCamera) { _camera.Reset(mainCamera); }

void PopUpView::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

void PopUpView::ShowDamagePopUp(engine::Vector3 position, const std::string& text) {
  if (engine::Text* label = _text.Get()) label->SetColor(engine::Color::Red());
  if (engine::GameObject* coin = _moneyTexture.Get()) coin->SetActive(false);
  Show(position, text);
}

void PopUpView::ShowMoneyPopUp(engine::Vector3 position, const std::string& text) {
  if (engine::Text* label = _text.Get()) label->SetColor(engine::Color::Green());
  if (engine::GameObject* coin = _moneyTexture.Get()) coin->SetActive(true);
  Show(position, text);
}

void PopUpView::Show(engine::Vector3 position, const std::string& text) {
  engine::Transform& transform = GetTransform();
  // A view is shown again only once its last showing is over; a stray tween would fight this one.
  engine::Tween::KillAll(transform);
  Object().SetActive(true);
  engine::Text* label = _text.Get();
  if (label) {
    engine::Tween::KillAll(*label);
    label->SetText(text);
  }
  transform.SetPosition(position);
  FaceCamera();

  engine::Handle<PopUpView> self(this);
  engine::Tween::MoveY(transform, position.y + _yMoveOffset, _lifeTime).OnComplete([self] {
    if (PopUpView* view = self.Get()) view->Complete();
  });
  // Fades over the second half of its rise, so the number reads clearly first.
  if (label) engine::Tween::Fade(*label, 0.0f, _lifeTime * 0.5f).SetDelay(_lifeTime * 0.5f);
}

void PopUpView::Complete() {
  Object().SetActive(false);
  OnComplete.Raise(*this);
}

void PopUpView::AfterFrameSteps() { FaceCamera(); }

// Takes the camera's orientation, so the number reads flat on the screen wherever it stands.
void PopUpView::FaceCamera() {
  if (engine::Camera* camera = _camera.Get()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace Kelvane::PopUps
