#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/block_pool.h"

namespace engine {

class Component;

// Component lookup without a dynamic_cast per try. Every concrete component type gets a small
// number when its first instance is attached; for each type asked for, a table keyed by that
// number remembers whether the cast succeeds and the pointer adjustment it makes (fixed for a
// given concrete type). Only the first lookup of a pair of types pays for the dynamic_cast.
// Used from the main thread only, like the rest of the object model.
class ComponentCast {
 public:
  // The number of c's concrete type (assigned at attachment; 0 before).
  static uint32_t TypeNumber(const Component& c);
  // Assigns (or finds) the number, from 1, of c's concrete type.
  static uint32_t Classify(const Component& c);

  template <class T>
  static T* To(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
      return c;
    } else {
      static Table table;
      const uint32_t type = TypeNumber(*c);
      if (type == 0) return dynamic_cast<T*>(c);
      if (type < table.size) {
        const std::ptrdiff_t offset = table.entries[type];
        if (offset == NONE) return nullptr;
        if (offset != UNKNOWN) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
      } else {
        Grow(table, type + 1);
      }
      T* t = dynamic_cast<T*>(c);
      table.entries[type] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : NONE;
      return t;
    }
  }
  template <class T>
  static const T* To(const Component* c) {
    return To<T>(const_cast<Component*>(c));
  }

 private:
  // By type number: UNKNOWN, NONE or the offset. A type first asked for while a scene runs (a
  // gate's reward finding its taker) makes one: it is trivially destroyed (nothing to register
  // for the exit) and takes pooled memory, with room to spare.
  struct Table {
    std::ptrdiff_t* entries = nullptr;
    std::size_t size = 0;
  };
  static void Grow(Table& table, std::size_t atLeast);

  static constexpr std::ptrdiff_t UNKNOWN = std::numeric_limits<std::ptrdiff_t>::min();
  static constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min() + 1;
  static constexpr std::size_t MIN_TYPES = 64;
};

}  // namespace engine
