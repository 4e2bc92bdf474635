/*
 * Merges the active scene's identity with the JSON text that the physics and navigation systems
 * each produce into one document, which TryWrite puts on disk.
 */
#include "engine/navigation/physics_debug_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_world.h"

namespace engine {

std::string PhysicsDebugDump::Json(Application& app) {
  nlohmann::json out;
  out["scene"] = {{"index", app.Scenes().ActiveSceneIndex()}, {"name", app.ActiveScene().Name()}};
  const auto* physics = app.FindSystem<PhysicsWorld>();
  // Parsed so that it nests as JSON rather than as a quoted string; without the system the key
  // stays, holding null.
  out["physics"] = physics ? nlohmann::json::parse(physics->DebugJson()) : nlohmann::json(nullptr);
  const auto* navigation = app.FindSystem<NavigationSystem>();
  out["navigation"] = navigation ? nlohmann::json::parse(navigation->DebugJson()) : nlohmann::json(nullptr);
  return out.dump(1) + "\n";
}

bool PhysicsDebugDump::TryWrite(Application& app, const std::string& path, std::string& error) {
  // Opening empties an existing file, even if building the dump then throws.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write the physics dump to '" + path + "': " + std::strerror(errno);
    return false;
  }
  file << Json(app);
  // Closing flushes buffered output, so a full disk may only show in the test after it.
  file.close();
  if (!file) {
    error = "writing the physics dump to '" + path + "' failed";
    return false;
  }
  return true;
}

}  // namespace engine
