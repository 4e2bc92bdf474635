#pragma once
// Running a test's application by game seconds, at the default 60 frames a second.
#include "engine/core/application.h"

namespace test_support {

// The whole frames of `seconds`, rounded to the nearest.
inline int FramesOf(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

inline void Run(engine::Application& app, double seconds) { app.RunFrames(FramesOf(seconds)); }

// Runs frames until `done` holds after one of them (true) or `seconds` have passed (false).
template <class Done>
bool RunUntil(engine::Application& app, Done done, double seconds) {
  for (int i = 0; i < FramesOf(seconds); ++i) {
    app.RunFrames(1);
    if (done()) return true;
  }
  return false;
}

}  // namespace test_support
