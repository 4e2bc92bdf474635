#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/block_pool.h"
#include "engine/core/inline_function.h"

namespace engine {

// The animation-event targets one component declares: names (the game's start with "AE_") and
// the operations they call. Every animator built (a costume change builds one) declares its
// tables afresh, so they keep their names and operations in pooled memory.
class AnimationEventTable {
 public:
  template <class T>
  void Add(std::string_view name, T* receiver, void (T::*operation)()) {
    AddEntry(name, [receiver, operation] { (receiver->*operation)(); });
  }
  void Add(std::string_view name, std::function<void()> operation) { AddEntry(name, std::move(operation)); }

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
  using Operation = InlineFunction<void(), 32>;
  struct Entry {
    std::basic_string<char, std::char_traits<char>, PoolAllocator<char>> name;
    Operation operation;
  };
  void AddEntry(std::string_view name, Operation operation) {
    _entries.push_back({{name.begin(), name.end()}, std::move(operation)});
  }
  PoolVector<Entry> _entries;
};

}  // namespace engine
