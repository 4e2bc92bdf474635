#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"

namespace engine {

// Keeps the game going when a durable store fails after it was opened (a lock held too long, a
// full disk, a file made read-only). A write that fails is kept here, so the game reads back
// what it wrote, and is written again at the next Retry; while any value waits, later writes
// wait with it, so a store that blocks costs one wait per Retry rather than one per write. The
// first failure of each key is reported once, with its reason. Nothing here throws.
class FailSafeStore : public IKeyValueStore {
 public:
  using FailureHandler = std::function<void(const std::string& key, const std::string& reason)>;

  FailSafeStore(std::unique_ptr<IKeyValueStore> inner, FailureHandler onFailure);

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;

  // Writes every waiting value, in key order, stopping at the first failure; true when none waits.
  bool Retry();
  // Keys whose latest value is not in the durable store yet, in key order.
  std::vector<std::string> UnsavedKeys() const;

 private:
  struct Value {
    enum class Kind { Int, Text, Deleted } kind = Kind::Int;
    int number = 0;
    std::string text;
  };
  void Write(const std::string& key, Value value);
  bool TryWrite(const std::string& key, const Value& value);
  void Report(const std::string& key, const std::string& reason) const;
  // The value waiting to be written, if any.
  const Value* Waiting(const std::string& key) const;

  std::unique_ptr<IKeyValueStore> _inner;
  FailureHandler _onFailure;
  std::map<std::string, Value, std::less<>> _unsaved;
  mutable std::map<std::string, Value, std::less<>> _known;
  mutable std::set<std::string, std::less<>> _reported;
};

}  // namespace engine
