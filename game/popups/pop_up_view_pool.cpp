#include "game/popups/pop_up_view_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/popups/pop_up_view.h"

namespace Kelvane::PopUps {

// Set after creation (a pool built at run time), the new list is free as it would be at creation.
void PopUpViewPool::SetPopUpViews(const std::vector<PopUpView*>& views) {
  const bool listening = _isListening;
  if (listening) StopListening();
  _pool.Clear();
  for (PopUpView* view : views)
    if (view) _pool.Add(*view, _isCreated);
  if (listening) Listen();
}

void PopUpViewPool::Created() {
  _isCreated = true;
  _pool.FreeAll();
}

// The return handler is held exactly while the pool is enabled. Views that finished while it was
// disabled had nobody to give them back; they are free again once it is enabled.
void PopUpViewPool::Enabled() {
  Listen();
  if (!_wasDisabled) return;
  for (PopUpView* view : _pool.Members())
    if (!view->Object().ActiveSelf()) _pool.Return(*view);
}

void PopUpViewPool::Disabled() {
  StopListening();
  _wasDisabled = true;
}

void PopUpViewPool::Listen() {
  _isListening = true;
  for (PopUpView* view : _pool.Members()) _returns += view->OnComplete.Connect(this, &PopUpViewPool::ReturnToPool);
}

void PopUpViewPool::StopListening() {
  _isListening = false;
  _returns.Clear();
}

PopUpView* PopUpViewPool::Get() {
  PopUpView* view = _pool.Take();
  if (!view) view = Create();
  if (!view) return nullptr;
  view->Object().SetActive(true);
  return view;
}

PopUpView* PopUpViewPool::Create() {
  if (!_popUpViewPrefab) return nullptr;
  engine::GameObject& instance = Object().GetScene().Instantiate(*_popUpViewPrefab, &GetTransform());
  auto* view = instance.GetComponentInChildren<PopUpView>(true);
  if (!view) {
    instance.Destroy();
    return nullptr;
  }
  _pool.Add(*view, false);
  if (_isListening) _returns += view->OnComplete.Connect(this, &PopUpViewPool::ReturnToPool);
  return view;
}

void PopUpViewPool::ReturnToPool(PopUpView& view) {
  view.Object().SetActive(false);
  _pool.Return(view);
}

}  // namespace Kelvane::PopUps
