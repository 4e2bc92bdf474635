#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace engine::detail {

// An AnimatorController resolved for running: names turned into indices, faulty parts dropped. It
// points into its controller and lives as long as it does.
struct CompiledController {
  struct Parameter {
    int hash = 0;
    const AnimatorController::Parameter* source = nullptr;
  };
  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0;
  };
  struct Event {
    float normalizedTime = 0;
    const std::string* operation = nullptr;
  };
  struct Transition {
    int to = -1;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float duration = 0;
    bool canTransitionToSelf = true;
  };
  struct State {
    int hash = 0;
    const AnimatorController::State* source = nullptr;
    float length = 1;
    int speedParameter = -1;
    std::vector<Event> events;  // by normalized time
    std::vector<int> transitions;
  };
  struct Layer {
    const AnimatorController::Layer* source = nullptr;
    int defaultState = -1;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> anyState;
  };

  std::vector<Parameter> parameters;
  std::vector<Layer> layers;

  int FindParameter(int hash) const;
  int FindState(int layer, int hash) const;
};

// Resolves the controller; each fault found is appended to `problems` (when given).
std::unique_ptr<CompiledController> Compile(const AnimatorController& controller, std::vector<std::string>* problems);

}  // namespace engine::detail
