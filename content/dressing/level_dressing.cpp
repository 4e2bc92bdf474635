/*
 * Caps the frame rate first, then passes over the map's pick-ups twice, discarding both counts.
 */
#include "content/dressing/level_dressing.h"

#include "content/dressing/dressing_parts.h"

namespace content {

void BuildLevelDressing(engine::Scene& scene) {
  BuildFrameRateCap(scene);
  SpinPickUps(scene);
  FacePickUpSigns(scene);
}

}  // namespace content
