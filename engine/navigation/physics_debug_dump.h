#pragma once
#include <string>

namespace engine {

class Application;

// The physics world and navigation mesh of an application as one JSON document, for diagnosing
// content: colliders, bodies, movers, trigger pairs, layers, mesh polygons and agents.
class PhysicsDebugDump {
 public:
  static std::string Json(Application& app);
  // Writes the dump to a file; false with a reason naming the file.
  [[nodiscard]] static bool TryWrite(Application& app, const std::string& path, std::string& error);
};

}  // namespace engine
