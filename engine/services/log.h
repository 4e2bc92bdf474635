#pragma once
#include <string>

namespace engine {

// Where the game's few logged errors go (consent-service failures). The platform decides
// what a log line becomes; game code never writes to a stream itself.
class ILog {
 public:
  virtual ~ILog() = default;
  virtual void Error(const std::string& message) = 0;
};

}  // namespace engine
