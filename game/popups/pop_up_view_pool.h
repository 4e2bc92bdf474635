#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/pool.h"

namespace engine {
class Template;
}

namespace Kelvane::PopUps {

class PopUpView;

// Reuses finished pop-up views and makes new ones from a template when none is free. It never
// shrinks: as many views exist as were on screen at the busiest moment.
class PopUpViewPool : public engine::Component {
 public:
  // Scene settings: the views placed in the scene, and the template of new ones (its root or a
  // child carries a PopUpView).
  void SetPopUpViews(const std::vector<PopUpView*>& views);
  void SetPopUpViewPrefab(const engine::Template* prefab) { _popUpViewPrefab = prefab; }

  // A free view, or a new one when none is free; active. Null only without a usable template.
  PopUpView* Get();

  // Every view the pool owns, and how many of them are free.
  std::vector<PopUpView*> PopUpViews() const { return _pool.Members(); }
  size_t FreeCount() const { return _pool.FreeCount(); }

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void ReturnToPool(PopUpView& view);
  void Listen();
  void StopListening();
  PopUpView* Create();

  engine::Pool<PopUpView> _pool;
  const engine::Template* _popUpViewPrefab = nullptr;
  // The return handlers on the views' OnComplete, while enabled.
  engine::Connections _returns;
  bool _isCreated = false;
  bool _isListening = false;
  bool _wasDisabled = false;
};

}  // namespace Kelvane::PopUps
