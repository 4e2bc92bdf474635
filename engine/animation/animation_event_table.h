#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The animation-event targets one component declares: names (the game's start with "AE_") and
// the operations they call.
class AnimationEventTable {
 public:
  template <class T>
  void Add(std::string name, T* receiver, void (T::*operation)()) {
    Add(std::move(name), [receiver, operation] { (receiver->*operation)(); });
  }
  void Add(std::string name, std::function<void()> operation) {
    _entries.push_back({std::move(name), std::move(operation)});
  }

  bool Handles(std::string_view name) const {
    for (const auto& e : _entries)
      if (e.name == name) return true;
    return false;
  }
  // Calls every operation declared under the name; false when there is none.
  bool Invoke(std::string_view name) const {
    bool any = false;
    for (const auto& e : _entries)
      if (e.name == name) {
        e.operation();
        any = true;
      }
    return any;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void()> operation;
  };
  std::vector<Entry> _entries;
};

}  // namespace engine
