#pragma once
#include <cstdint>

namespace engine {

// Whether a query sees trigger volumes: the project-wide default (PhysicsWorld::QueriesHitTriggers,
// off unless changed), never, or always.
enum class QueryTriggers : uint8_t { UseGlobal, Ignore, Collide };

}  // namespace engine
