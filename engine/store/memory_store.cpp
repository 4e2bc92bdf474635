#include "engine/store/memory_store.h"

namespace engine {

MemoryStore::MemoryStore() {
  // A node made and given back leaves the pool a chunk of them in hand.
  _values.emplace(std::string(), 0);
  _values.clear();
}

// A key holding the other kind reads as the fallback, as on the phone engines' stores.
int MemoryStore::GetInt(const std::string& key, int fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

}  // namespace engine
