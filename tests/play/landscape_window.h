#pragma once
// The landscape window the play and window tests open, and what the engine makes of it: its
// screen is INTERFACE_HEIGHT units high whatever the window's size.
#include "app/play/play_loop.h"
#include "engine/math/vector2.h"

namespace play::test {

inline constexpr int WIDTH = 1280, HEIGHT = 720;
inline constexpr float UNITS_PER_PIXEL = PlayLoop::INTERFACE_HEIGHT / HEIGHT;
inline const engine::Vector2 SCREEN_UNITS{WIDTH * UNITS_PER_PIXEL, PlayLoop::INTERFACE_HEIGHT};

}  // namespace play::test
