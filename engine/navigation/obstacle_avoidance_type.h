#pragma once
#include <cstdint>

namespace engine {

// How hard an agent steers around other agents: not at all, or with more velocity samples per step.
enum class ObstacleAvoidanceType : uint8_t { None, LowQuality, MedQuality, GoodQuality, HighQuality };

}  // namespace engine
