#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/store/key_value_store.h"

namespace web {

// The browser's per-install store: each value in the page's localStorage under "kelvane/" + key,
// written through on every Set and Delete, so a reloaded or closed tab keeps what the game saved.
// Values carry their kind ("i:12", "s:text"); a key holding the other kind reads as the fallback,
// as in the other stores. Without localStorage (blocked by the browser) values live in memory.
class LocalStorageStore : public engine::IKeyValueStore {
 public:
  LocalStorageStore();

  // False when the browser refused localStorage: nothing outlives the page.
  bool IsPersistent() const { return _persistent; }

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;

 private:
  using Value = std::variant<int, std::string>;
  // The value under `key`, read from localStorage once and kept.
  const std::optional<Value>& Read(const std::string& key) const;
  void Write(const std::string& key, const Value& value);

  bool _persistent = false;
  mutable std::map<std::string, std::optional<Value>> _cache;
};

}  // namespace web
