// The browser has no files for a SQLite database to live in: its values go to localStorage
// (web_store.h). This stands in for the SQLite backend in the web build so that the simulator
// links unchanged; asking for a store file (?store=...) fails at the edge with this message.
#include "engine/store/sqlite_store.h"

namespace engine {

struct SqliteStore::Statements {};

// No connection is ever opened here.
void SqliteStore::Closer::operator()(sqlite3*) const {}

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)) {
  Fail("the browser keeps values in its own storage; store files are for the desktop build");
}

SqliteStore::~SqliteStore() = default;

std::string SqliteStore::DefaultPath() { return "localStorage"; }

void SqliteStore::Fail(const std::string& what) const { throw StoreError("store " + _path + ": " + what); }

bool SqliteStore::HasKey(const std::string&) const { return false; }
int SqliteStore::GetInt(const std::string&, int fallback) const { return fallback; }
std::string SqliteStore::GetString(const std::string&, const std::string& fallback) const { return fallback; }
void SqliteStore::SetInt(const std::string&, int) {}
void SqliteStore::SetString(const std::string&, const std::string&) {}
void SqliteStore::DeleteKey(const std::string&) {}

}  // namespace engine
