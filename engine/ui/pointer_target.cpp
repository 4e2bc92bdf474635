/*
 * Keeps the interface system's list of pointer targets in step with the component being enabled or
 * disabled.
 */
#include "engine/ui/pointer_target.h"

#include "engine/core/application.h"
#include "engine/ui/ui_system.h"

namespace engine {

void PointerTarget::Enabled() { App().GetSystem<UiSystem>().AddPointerTarget(*this); }

void PointerTarget::Disabled() {
  if (auto* system = App().FindSystem<UiSystem>()) system->RemovePointerTarget(*this);
}

}  // namespace engine
