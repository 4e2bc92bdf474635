#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

// Values are typed rows: kind 0 integer, 1 text; a key read as the other kind gives the fallback.
struct SqliteStore::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* setInt = nullptr;
  sqlite3_stmt* setText = nullptr;
  sqlite3_stmt* remove = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {get, setInt, setText, remove}) sqlite3_finalize(s);
  }
};

namespace {
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};
}  // namespace

std::string SqliteStore::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kelvane/store.sqlite";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kelvane/store.sqlite";
  return "kelvane-store.sqlite";
}

void SqliteStore::Fail(const std::string& what) const {
  throw StoreError("store " + _path + ": " + what + ": " + (_db ? sqlite3_errmsg(_db) : "cannot open"));
}

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)), _statements(std::make_unique<Statements>()) {
  std::filesystem::path file(_path);
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw StoreError("store " + _path + ": cannot create its folder: " + ec.message());
  }
  if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    _db = nullptr;
    throw StoreError("store " + _path + ": cannot open: " + reason);
  }
  sqlite3_busy_timeout(_db, 2000);
  auto exec = [&](const char* sql, const char* what) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      std::string reason = message ? message : "unknown error";
      sqlite3_free(message);
      sqlite3_close(_db);
      _db = nullptr;
      throw StoreError("store " + _path + ": " + what + ": " + reason);
    }
  };
  exec("PRAGMA journal_mode=WAL", "cannot use a write-ahead log");
  exec("PRAGMA synchronous=FULL", "cannot make commits durable");
  exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)",
       "not a readable store");
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v2(_db, sql, -1, out, nullptr) != SQLITE_OK) Fail("cannot prepare a statement");
  };
  prepare("SELECT kind, value FROM kv WHERE key = ?1", &_statements->get);
  prepare("INSERT INTO kv(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) DO UPDATE SET kind = 0, value = ?2",
          &_statements->setInt);
  prepare("INSERT INTO kv(key, kind, value) VALUES(?1, 1, ?2) ON CONFLICT(key) DO UPDATE SET kind = 1, value = ?2",
          &_statements->setText);
  prepare("DELETE FROM kv WHERE key = ?1", &_statements->remove);
}

SqliteStore::~SqliteStore() {
  _statements.reset();
  if (_db) sqlite3_close(_db);
}

bool SqliteStore::HasKey(const std::string& key) const {
  sqlite3_stmt* s = _statements->get;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read key \"" + key + "\"");
  return rc == SQLITE_ROW;
}

int SqliteStore::GetInt(const std::string& key, int fallback) const {
  sqlite3_stmt* s = _statements->get;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return fallback;
  if (rc != SQLITE_ROW) Fail("cannot read key \"" + key + "\"");
  return sqlite3_column_int(s, 0) == 0 ? sqlite3_column_int(s, 1) : fallback;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
  sqlite3_stmt* s = _statements->get;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return fallback;
  if (rc != SQLITE_ROW) Fail("cannot read key \"" + key + "\"");
  if (sqlite3_column_int(s, 0) != 1) return fallback;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1))) : std::string();
}

void SqliteStore::SetInt(const std::string& key, int value) {
  sqlite3_stmt* s = _statements->setInt;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 2, value);
  if (sqlite3_step(s) != SQLITE_DONE) Fail("cannot write key \"" + key + "\"");
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
  sqlite3_stmt* s = _statements->setText;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) Fail("cannot write key \"" + key + "\"");
}

void SqliteStore::DeleteKey(const std::string& key) {
  sqlite3_stmt* s = _statements->remove;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) Fail("cannot delete key \"" + key + "\"");
}

}  // namespace engine
