#pragma once

// Which camera films the player: the follow camera, the over-the-shoulder aim camera, or the
// follow camera on the high, wide orbits of giant mode.
enum class CameraType {
  Follow = 0,
  Aim = 1,
  Giant = 2,
};
