#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using ServiceValue = std::variant<int64_t, double, bool, std::string>;
// Named values in the order they were given.
using ServiceFields = std::vector<std::pair<std::string, ServiceValue>>;

// What a simulated service saw or did, for observers (traces, tests): a call the game made,
// a callback delivered to the game, or something the service did on its own.
struct ServiceRecord {
  enum class Kind { Call, Callback, Event, Sent, Log };
  std::string service;  // "ads", "attribution", "analytics", "social", "consent"
  Kind kind = Kind::Call;
  std::string name;  // operation, callback or event name
  ServiceFields fields;
};

const char* KindName(ServiceRecord::Kind kind);

}  // namespace engine
