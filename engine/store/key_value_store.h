#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The store could not be opened, read or written; the message names the path and the reason.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A per-install store of integers and texts under string keys. A value set is visible to the
// next read at once; durable backends have it on disk before Set returns.
class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;
  [[nodiscard]] virtual bool HasKey(const std::string& key) const = 0;
  [[nodiscard]] virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  [[nodiscard]] virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
};

}  // namespace engine
