#pragma once
#include <string>

namespace engine {

// A sound, named by content; the length is seconds of playback.
struct AudioClip {
  std::string name;
  float length = 0;
};

}  // namespace engine
