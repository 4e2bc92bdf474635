#pragma once
#include <memory>
#include <string>

#include "engine/store/key_value_store.h"

struct sqlite3;

namespace engine {

// Store in an SQLite file, one row per key. Every write is committed before Set returns
// (write-ahead log, synchronous commits), so a crash loses nothing that was written.
class SqliteStore : public IKeyValueStore {
 public:
  // Opens or creates the file (and its folder); throws StoreError naming the path and reason.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // "$XDG_DATA_HOME/kelvane/store.sqlite", else "~/.local/share/kelvane/store.sqlite".
  static std::string DefaultPath();
  const std::string& Path() const { return _path; }

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;

 private:
  struct Statements;
  [[noreturn]] void Fail(const std::string& what) const;

  std::string _path;
  sqlite3* _db = nullptr;
  std::unique_ptr<Statements> _statements;
};

}  // namespace engine
