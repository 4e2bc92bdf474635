#include "game/scene/fps_clamper.h"

#include "engine/core/application.h"

namespace Kelvane {

void FPSClamper::BeforeFirstFrame() {
  engine::Time& time = App().GetTime();
  // With vertical sync on the display's rate would win over the target.
  time.SetVSyncCount(0);
  time.SetTargetFrameRate(_maxFPS);
}

}  // namespace Kelvane
