#include "game/popups/pop_up_view_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/popups/pop_up_view.h"

namespace Kelvane::PopUps {

// Set after creation (a pool built at run time), the new list is free as it would be at creation.
void PopUpViewPool::SetPopUpViews(const std::vector<PopUpView*>& views) {
  const bool listening = _isListening;
  if (listening) StopListening();
  _popUpViews.assign(views.begin(), views.end());
  if (_isCreated) {
    _pool.clear();
    EnqueueAll();
  }
  if (listening) Listen();
}

std::vector<PopUpView*> PopUpViewPool::PopUpViews() const {
  std::vector<PopUpView*> views;
  for (const auto& v : _popUpViews)
    if (PopUpView* view = v.Get()) views.push_back(view);
  return views;
}

size_t PopUpViewPool::FreeCount() const {
  return static_cast<size_t>(std::count_if(_pool.begin(), _pool.end(), [](const auto& v) { return v.Get() != nullptr; }));
}

void PopUpViewPool::Created() {
  _isCreated = true;
  EnqueueAll();
}

void PopUpViewPool::EnqueueAll() {
  for (const auto& v : _popUpViews)
    if (v) _pool.push_back(v);
}

// The return handler is held exactly while the pool is enabled. Views that finished while it was
// disabled had nobody to give them back; they are free again once it is enabled.
void PopUpViewPool::Enabled() {
  Listen();
  if (!_wasDisabled) return;
  for (const auto& v : _popUpViews) {
    PopUpView* view = v.Get();
    if (!view || view->Object().ActiveSelf()) continue;
    if (std::find(_pool.begin(), _pool.end(), v) == _pool.end()) _pool.push_back(v);
  }
}

void PopUpViewPool::Disabled() {
  StopListening();
  _wasDisabled = true;
}

void PopUpViewPool::Listen() {
  _isListening = true;
  for (const auto& v : _popUpViews)
    if (PopUpView* view = v.Get()) view->OnComplete.Add(this, &PopUpViewPool::ReturnToPool);
}

void PopUpViewPool::StopListening() {
  _isListening = false;
  for (const auto& v : _popUpViews)
    if (PopUpView* view = v.Get()) view->OnComplete.Remove(this, &PopUpViewPool::ReturnToPool);
}

PopUpView* PopUpViewPool::Get() {
  PopUpView* view = nullptr;
  while (!view && !_pool.empty()) {
    view = _pool.front().Get();
    _pool.pop_front();
  }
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
  _popUpViews.emplace_back(view);
  if (_isListening) view->OnComplete.Add(this, &PopUpViewPool::ReturnToPool);
  return view;
}

void PopUpViewPool::ReturnToPool(PopUpView& view) {
  view.Object().SetActive(false);
  _pool.emplace_back(&view);
}

}  // namespace Kelvane::PopUps
