#pragma once
#include <algorithm>

#include "engine/math/vector2.h"

namespace play {

// The window's own panels are drawn for a 1280 x 720 screen and scaled with the shorter side's
// share, so they fit any screen.
inline float PanelScale(engine::Vector2 screen) {
  return std::max(0.25f, std::min(screen.x / 1280.0f, screen.y / 720.0f));
}

}  // namespace play
