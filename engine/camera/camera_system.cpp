/*
 * Keeps the lists of registered virtual cameras and brains and drives them once per frame. The
 * lists hold handles, so an entry whose handle has gone empty is skipped in the walks and dropped
 * at the next register or unregister. LateFrame updates the cameras before the brains, because
 * Place reads the live camera's pose and should see this frame's.
 */
#include "engine/camera/camera_system.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Handle<T>>& list, T& item) {
  std::erase_if(list, [](const Handle<T>& h) { return !h; });
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}
template <class T>
void RemoveFrom(std::vector<Handle<T>>& list, T& item) {
  std::erase_if(list, [&](const Handle<T>& h) { return !h || h == &item; });
}
}  // namespace

void CameraSystem::Register(VirtualCamera& camera) { AddOnce(_cameras, camera); }
void CameraSystem::Unregister(VirtualCamera& camera) { RemoveFrom(_cameras, camera); }
void CameraSystem::Register(CameraBrain& brain) { AddOnce(_brains, brain); }
void CameraSystem::Unregister(CameraBrain& brain) { RemoveFrom(_brains, brain); }

VirtualCamera* CameraSystem::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (const auto& h : _cameras) {
    VirtualCamera* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // Serials count only between equal priorities: priorities 10, 20, 20 with serials 5, 1, 3 pick
    // the third camera.
    if (!best || c->Priority() > best->Priority() ||
        (c->Priority() == best->Priority() && c->ActivationSerial() > best->ActivationSerial()))
      best = c;
  }
  return best;
}

void CameraSystem::LateFrame() {
  const float dt = _app.GetTime().DeltaTime();
  // Copies: a camera's or brain's hooks may enable or disable others while we walk.
  _camerasNow = _cameras;
  for (auto& h : _camerasNow)
    if (VirtualCamera* c = h.Get(); c && c->IsActiveAndEnabled()) c->UpdateState(dt);
  // Copied only after the cameras have run, so a brain they enabled is already placed in this
  // frame.
  _brainsNow = _brains;
  for (auto& h : _brainsNow)
    if (CameraBrain* b = h.Get(); b && b->IsActiveAndEnabled()) b->Place(dt);
}

}  // namespace engine
