/*
 * Keeps integers and texts as rows of one SQLite table, reached through statements that are
 * prepared once and reused. The constructor opens the file, lets CheckOwnership judge it, and only
 * then changes the journal mode, stamps the file and prepares the statements; that order keeps a
 * refused file unstamped. Reads and writes then share one path: bind the key, step, and let a
 * Reset guard hand the statement back. The connection is opened without SQLite's own mutex and the
 * readers share one statement, so even reads from several threads must not overlap.
 */
#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

// Values are typed rows: kind 0 integer, 1 text; a key read as the other kind gives the fallback.
struct SqliteStore::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* setInt = nullptr;
  sqlite3_stmt* setText = nullptr;
  sqlite3_stmt* remove = nullptr;
  // Finalizing null does nothing, so this also serves a constructor that threw with only some
  // statements prepared.
  ~Statements() {
    for (sqlite3_stmt* s : {get, setInt, setText, remove}) sqlite3_finalize(s);
  }
};

void SqliteStore::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

// `value` is declared without a type, so SQLite converts nothing: the text "12" stays text. The
// text primary key brings the automatic index that CheckOwnership expects; a change here must be
// matched in its lists.
constexpr const char* TABLE_SQL = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";

// Readies a shared statement for its next use on every way out, a throw included. Without the
// reset, a read that stopped on a row would stay open and hold its snapshot.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

struct Query {
  sqlite3_stmt* s = nullptr;
  ~Query() { sqlite3_finalize(s); }
};

// The text is fetched before its length, since fetching may convert the value and change the byte
// count. The copy outlives the next step or reset, and NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// One line of a reason, however the library worded it.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

// A variable that is set but empty counts as unset. With neither usable, the name is relative to
// the working directory and has no folder to create.
std::string SqliteStore::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kelvane/store.sqlite";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/kelvane/store.sqlite";
  return "kelvane-store.sqlite";
}

// Reports the connection's latest error, so call it before another SQLite call replaces that
// message.
void SqliteStore::Fail(const std::string& what) const {
  throw StoreError("store " + _path + ": " + what + ": " + (_db ? OneLine(sqlite3_errmsg(_db.get())) : "cannot open"));
}

void SqliteStore::Exec(const char* sql, const char* what) {
  char* message = nullptr;
  if (sqlite3_exec(_db.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The reason is copied before SQLite's buffer is freed; the exception needs it afterwards.
    std::string reason = message ? message : sqlite3_errmsg(_db.get());
    sqlite3_free(message);
    throw StoreError("store " + _path + ": " + what + ": " + OneLine(reason));
  }
}

// Works from the cheapest evidence to the dearest: the two header numbers, the list of objects,
// the columns, then a check of the whole file. False means there are no objects yet, so the
// constructor must create the table.
bool SqliteStore::CheckOwnership() {
  auto refuse = [&](const std::string& reason) { throw StoreError("store " + _path + ": refused: " + reason); };
  // Every row of one statement, each column as text.
  auto rows = [&](const char* sql) {
    Query q;
    if (sqlite3_prepare_v2(_db.get(), sql, -1, &q.s, nullptr) != SQLITE_OK) Fail("cannot read the file");
    std::vector<std::vector<std::string>> out;
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
      const int columns = sqlite3_column_count(q.s);
      std::vector<std::string> row;
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) row.push_back(ColumnText(q.s, c));
      out.push_back(std::move(row));
    }
    // The loop ends on an error as well as on the last row; without this test a partly read result
    // would pass as complete.
    if (rc != SQLITE_DONE) Fail("cannot read the file");
    return out;
  };
  auto number = [&](const char* sql) {
    auto r = rows(sql);
    return r.empty() || r[0].empty() ? 0LL : std::atoll(r[0][0].c_str());
  };
  const long long applicationId = number("PRAGMA application_id");
  const long long userVersion = number("PRAGMA user_version");
  const auto schema = rows("SELECT type, name, tbl_name FROM sqlite_master ORDER BY type, name");

  if (applicationId != 0 && applicationId != APPLICATION_ID)
    refuse("it belongs to another application (application_id " + std::to_string(applicationId) + ")");
  if (applicationId == APPLICATION_ID && userVersion > SCHEMA_VERSION)
    refuse("it was written by a newer version (schema " + std::to_string(userVersion) + ")");
  // With our id, a higher version was refused just above, so this catches lower ones, such as 0.
  if (applicationId == APPLICATION_ID && userVersion != SCHEMA_VERSION)
    refuse("unknown schema version " + std::to_string(userVersion));
  if (applicationId == 0 && userVersion != 0)
    refuse("another application's database (user_version " + std::to_string(userVersion) + ")");
  if (schema.empty()) return false;

  // Ours, or an earlier version's: the table `kv` and the index of its key, nothing else.
  const std::vector<std::vector<std::string>> expected = {{"index", "sqlite_autoindex_kv_1", "kv"},
                                                          {"table", "kv", "kv"}};
  // The comparison covers order too: the query sorts by type, then name, which puts the index
  // before the table.
  if (schema != expected) {
    for (const auto& object : schema)
      if (object[1] != "kv" && object[1] != "sqlite_autoindex_kv_1")
        refuse("not a Kelvane store (it holds " + object[0] + " '" + object[1] + "')");
    refuse("not a Kelvane store (the table kv has no key index)");
  }
  // cid, name, type, notnull, default, pk
  const std::vector<std::vector<std::string>> columns = {
      {"0", "key", "TEXT", "0", "", "1"}, {"1", "kind", "INTEGER", "1", "", "0"}, {"2", "value", "", "0", "", "0"}};
  // NULL defaults read as "" through ColumnText. The key shows notnull 0 because SQLite does not
  // imply NOT NULL for a text primary key.
  if (rows("PRAGMA table_info(kv)") != columns) refuse("its table kv has another shape");
  // The full check, not quick_check: only it compares the key index with the rows.
  const auto check = rows("PRAGMA integrity_check(1)");
  if (check.empty() || check[0].empty() || check[0][0] != "ok")
    refuse("the file is damaged (" + OneLine(check.empty() || check[0].empty() ? "no answer" : check[0][0]) + ")");
  return true;
}

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)), _statements(std::make_unique<Statements>()) {
  std::filesystem::path file(_path);
  // A bare file name has no parent and needs no folder; a folder that already exists is no error.
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw StoreError("store " + _path + ": cannot create its folder: " + ec.message());
  }
  std::error_code ec;
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
    throw StoreError("store " + _path + ": cannot open: not a regular file");
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite can hand back a connection even when opening fails. Taking it before the test gets it
  // closed and lets Fail read its message.
  _db.reset(db);
  if (rc != SQLITE_OK) Fail("cannot open");
  // Waits up to 2000 ms for another connection's lock before giving up; set this early, it covers
  // the ownership queries as well.
  sqlite3_busy_timeout(_db.get(), 2000);
  // SQLite may fall back to read-only access and still report success, so the open result alone is
  // not enough.
  if (sqlite3_db_readonly(_db.get(), "main") == 1)
    throw StoreError("store " + _path + ": cannot open: the file is read-only");

  const bool hasTable = CheckOwnership();
  Exec("PRAGMA journal_mode=WAL", "cannot use a write-ahead log");
  // The log mode stays with the file, but this setting belongs to the connection and must be made
  // on each open.
  Exec("PRAGMA synchronous=FULL", "cannot make commits durable");
  // Stamp once: an earlier version's store gets our id, a new one its table as well.
  long long id = 0;
  {
    Query q;
    if (sqlite3_prepare_v2(_db.get(), "PRAGMA application_id", -1, &q.s, nullptr) == SQLITE_OK &&
        sqlite3_step(q.s) == SQLITE_ROW)
      id = sqlite3_column_int64(q.s, 0);
  }
  // A new file lacks the table, an unstamped store has it but reads id 0, and a stamped one skips
  // this block.
  if (!hasTable || id != APPLICATION_ID) {
    // One transaction makes table, id and version appear together or not at all. IMMEDIATE takes
    // the write lock at the start, so a second process opening the same new file waits its turn.
    const std::string stamp = std::string("BEGIN IMMEDIATE; ") + TABLE_SQL +
                              "; PRAGMA application_id=" + std::to_string(APPLICATION_ID) +
                              "; PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + "; COMMIT;";
    char* message = nullptr;
    if (sqlite3_exec(_db.get(), stamp.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::string reason = message ? message : sqlite3_errmsg(_db.get());
      sqlite3_free(message);
      // A failed step leaves the transaction open. The reason was copied first because this call
      // replaces the connection's message.
      sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw StoreError("store " + _path + ": cannot set up the store: " + OneLine(reason));
    }
  }
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v2(_db.get(), sql, -1, out, nullptr) != SQLITE_OK) Fail("cannot prepare a statement");
  };
  prepare("SELECT kind, value FROM kv WHERE key = ?1", &_statements->get);
  // The update rewrites `kind` along with the value, so a key can change type: 5 stored over a
  // text turns kind 1 into 0.
  prepare("INSERT INTO kv(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) DO UPDATE SET kind = 0, value = ?2",
          &_statements->setInt);
  prepare("INSERT INTO kv(key, kind, value) VALUES(?1, 1, ?2) ON CONFLICT(key) DO UPDATE SET kind = 1, value = ?2",
          &_statements->setText);
  prepare("DELETE FROM kv WHERE key = ?1", &_statements->remove);
}

// Statements go before the connection they belong to. The destructor is defined here because the
// type `Statements` is complete only in this file.
SqliteStore::~SqliteStore() { _statements.reset(); }

// Either kind counts, so a key holding text is present here while GetInt still gives its fallback.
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
  if (sqlite3_column_int(s, 0) != 0) return fallback;
  const sqlite3_int64 value = sqlite3_column_int64(s, 1);
  // Clamps before narrowing: a stored 3000000000 reads as 2147483647 instead of wrapping to a
  // negative number.
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
  sqlite3_stmt* s = _statements->get;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return fallback;
  if (rc != SQLITE_ROW) Fail("cannot read key \"" + key + "\"");
  if (sqlite3_column_int(s, 0) != 1) return fallback;
  // The result is copied out before the guard resets the statement, which would invalidate
  // SQLite's pointer.
  return ColumnText(s, 1);
}

void SqliteStore::SetInt(const std::string& key, int value) {
  sqlite3_stmt* s = _statements->setInt;
  Reset reset{s};
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 2, value);
  // No transaction is open around the step, so the statement commits by itself, and DONE comes
  // only after that commit.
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
  // Deleting a key that has no row also ends in DONE, so a missing key is no error.
  if (sqlite3_step(s) != SQLITE_DONE) Fail("cannot delete key \"" + key + "\"");
}

}  // namespace engine
