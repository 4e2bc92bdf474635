#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/store/key_value_store.h"

struct sqlite3;

namespace engine {

// Store in an SQLite file, one row per key. Every write is committed before Set returns
// (write-ahead log, synchronous commits), so a crash loses nothing that was written.
//
// Opening writes nothing until the file proves to be ours: empty (or new), or stamped with our
// APPLICATION_ID and SCHEMA_VERSION, or an unstamped store of earlier versions (application id
// and user version 0, and `kv` of the expected shape is its only table). Its schema must be
// exactly ours and it must pass SQLite's integrity check. Only then is it switched to the
// write-ahead log and stamped; otherwise the constructor throws and the file is left as it was.
class SqliteStore : public IKeyValueStore {
 public:
  static constexpr int32_t APPLICATION_ID = 0x4B4C564E;  // "KLVN"
  static constexpr int32_t SCHEMA_VERSION = 1;

  // Opens or creates the file (and its folder); throws StoreError naming the path and reason.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // "$XDG_DATA_HOME/kelvane/store.sqlite", else "~/.local/share/kelvane/store.sqlite".
  static std::string DefaultPath();
  const std::string& Path() const { return _path; }

  bool HasKey(const std::string& key) const override;
  // Stored integers are read in 64 bits and saturate into the int range.
  int GetInt(const std::string& key, int fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  struct Statements;
  [[noreturn]] void Fail(const std::string& what) const;
  // Refuses (throws) a file that is not an empty store or one of ours; true when it holds our table.
  bool CheckOwnership();
  void Exec(const char* sql, const char* what);

  std::string _path;
  // Declared before the statements, so a constructor that throws finalizes them first, then closes.
  std::unique_ptr<sqlite3, Closer> _db;
  std::unique_ptr<Statements> _statements;
};

}  // namespace engine
