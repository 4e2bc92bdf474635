#pragma once
#include <map>
#include <variant>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif

#include "engine/store/key_value_store.h"

namespace engine {

// Store kept in memory, for tests and throwaway runs.
class MemoryStore : public IKeyValueStore {
 public:
  MemoryStore();
  bool HasKey(const std::string& key) const override { return _values.count(key) != 0; }
  int GetInt(const std::string& key, int fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override { _values[key] = value; }
  void SetString(const std::string& key, const std::string& value) override { _values[key] = value; }
  void DeleteKey(const std::string& key) override { _values.erase(key); }

 private:
  // A key may first be written while a scene runs (the money at a first kill): the map's nodes
  // come from a pool that takes its first chunk when the store is made.
#if __has_include(<memory_resource>)
  std::pmr::unsynchronized_pool_resource _memory;
  std::pmr::map<std::string, std::variant<int, std::string>> _values{&_memory};
#else
  // The browser build's C++ library has no memory resources: there the heap serves.
  std::map<std::string, std::variant<int, std::string>> _values;
#endif
};

}  // namespace engine
