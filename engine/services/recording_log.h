#pragma once
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/services/log.h"

namespace engine {

// A log that keeps its lines and tells observers (the simulator's trace, tests) of each one.
class RecordingLog : public ILog {
 public:
  void Error(const std::string& message) override {
    _errors.push_back(message);
    OnError.Raise(message);
  }
  const std::vector<std::string>& Errors() const { return _errors; }
  Event<const std::string&> OnError;

 private:
  std::vector<std::string> _errors;
};

}  // namespace engine
