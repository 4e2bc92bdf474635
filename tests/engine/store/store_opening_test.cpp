// Which files the SQLite store agrees to use, and what it leaves behind when it refuses.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/store/sqlite_store.h"
#include "tests/support/store_locker.h"

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test programs that run at the same time apart. The side
// files go along with the database, because SQLite would take a leftover log or journal for part
// of the new file of the same name. The empty suffix stands for the database itself, and removing
// a file that does not exist is no error.
std::string Fresh(const std::string& name) {
  auto dir = fs::temp_directory_path() / ("kelvane-store-open-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto path = dir / name;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + suffix);
  return path.string();
}

// Runs SQL on the file with a plain connection, as another program would.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only, so the calling test carries on after recording
  // the failure.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  // sqlite3_exec runs each statement in the string and stops at the first error, which lets a
  // setup chain several of them. The message stays null on success, and sqlite3_free accepts null.
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
  sqlite3_free(message);
  sqlite3_close(db);
}

long long Pragma(const std::string& path, const char* pragma) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  long long value = -1;
  if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    value = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return value;
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets neither application_id nor user_version, so a file made with it alone is unstamped. The
// primary key on a TEXT column makes SQLite build the index sqlite_autoindex_kv_1, which the
// damaged-index case relies on. The value column has no declared type and keeps integers and text
// as they were given.
constexpr const char* LEGACY_TABLE = "CREATE TABLE kv (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);";

TEST(StoreOpening, EmptyNewAndEarlierStoresAreUsedAndStamped) {
  struct Case {
    const char* name;
    std::string setup;  // SQL run on the file first; empty leaves no file, "touch" an empty one
  };
  const Case cases[] = {
      {"no file yet", ""},
      {"an empty file", "touch"},
      {"an earlier version's store", std::string(LEGACY_TABLE) + "INSERT INTO kv VALUES('Current_Money', 0, 1500);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Fresh("accept.sqlite");
    // Creates a file of zero bytes, which SQLite reads as a database without tables.
    if (c.setup == "touch") std::ofstream(path).flush();
    else if (!c.setup.empty()) Sql(path, c.setup);
    {
      // The block closes this store before the stamps are read through another connection. Only
      // the third setup contains 1500, so the other two expect the fallback 0.
      engine::SqliteStore store(path);
      EXPECT_EQ(store.GetInt("Current_Money"), c.setup.find("1500") != std::string::npos ? 1500 : 0);
      store.SetInt("Session_Count", 2);
    }
    EXPECT_EQ(Pragma(path, "application_id"), engine::SqliteStore::APPLICATION_ID);
    EXPECT_EQ(Pragma(path, "user_version"), engine::SqliteStore::SCHEMA_VERSION);
    // This opening meets a file that already carries both stamps, a different starting point from
    // the three cases above.
    engine::SqliteStore again(path);
    EXPECT_EQ(again.GetInt("Session_Count"), 2) << "our own stamped store opens again";
  }
}

TEST(StoreOpening, FilesThatAreNotOursAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* name;
    std::string setup;
    // A part of the expected error text, specific enough to show that the file was refused for the
    // intended cause and not for another one.
    const char* reason;
  };
  const std::string otherApp = "PRAGMA application_id=1234; CREATE TABLE notes (body TEXT);";
  // The newer-schema case needs its literal 2 to stay above SCHEMA_VERSION. In the damaged-index
  // case, kv holds one row while its index is pointed at the empty index of t2, so a lookup by key
  // would miss that row. The entries of t2 are then deleted from sqlite_master, after their root
  // page was read, so that an extra table is not the reason for the refusal.
  const Case cases[] = {
      {"another application's id", otherApp, "belongs to another application (application_id 1234)"},
      {"an unstamped database with other tables", "CREATE TABLE notes (body TEXT);", "it holds table 'notes'"},
      {"kv beside another table", std::string(LEGACY_TABLE) + "CREATE TABLE notes (body TEXT);",
       "it holds table 'notes'"},
      {"kv of another shape", "CREATE TABLE kv (key TEXT PRIMARY KEY, value INTEGER);",
       "its table kv has another shape"},
      {"kv without a key index", "CREATE TABLE kv (key TEXT, kind INTEGER NOT NULL, value);", "has no key index"},
      {"another application's version", std::string("PRAGMA user_version=7;") + LEGACY_TABLE, "user_version 7"},
      {"a newer schema of ours",
       "PRAGMA application_id=" + std::to_string(engine::SqliteStore::APPLICATION_ID) + "; PRAGMA user_version=2;" +
           LEGACY_TABLE,
       "written by a newer version (schema 2)"},
      // Rows the key index does not know: a write would add a second row for the key.
      {"a damaged key index",
       std::string(LEGACY_TABLE) +
           "INSERT INTO kv VALUES('Current_Money', 0, 1500); CREATE TABLE t2 (x TEXT PRIMARY KEY);"
           "PRAGMA writable_schema=ON;"
           "UPDATE sqlite_master SET rootpage=(SELECT rootpage FROM sqlite_master WHERE name='sqlite_autoindex_t2_1')"
           " WHERE name='sqlite_autoindex_kv_1';"
           "DELETE FROM sqlite_master WHERE tbl_name='t2';",
       "the file is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Fresh("refuse.sqlite");
    Sql(path, c.setup);
    // Taken after the setup connection has closed, so any later difference comes from the attempt
    // to open the store.
    const std::string before = Bytes(path);
    try {
      engine::SqliteStore store(path);
      ADD_FAILURE() << "opened";
    } catch (const engine::StoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
    // The comparison includes the SQLite header, which holds application_id, user_version and the
    // marks of the journal mode, so stamping the file before checking it would show up here.
    EXPECT_EQ(Bytes(path), before) << "a refused file keeps every byte";
    EXPECT_FALSE(fs::exists(path + "-wal")) << "nor is it switched to the write-ahead log";
  }
}

TEST(StoreOpening, AReadOnlyFileIsRefusedAtOpening) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  const std::string path = Fresh("readonly.sqlite");
  { engine::SqliteStore store(path); }
  // The store was created and closed normally just before, so the missing write permission is all
  // that can cause the refusal.
  fs::permissions(path, fs::perms::owner_read);
  EXPECT_THROW(engine::SqliteStore store(path), engine::StoreError);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// A plain cast to 32 bits would turn 3000000000 into -1294967296, making a fortune a debt. The
// third row sits exactly on the limit and has to come back unchanged.
TEST(StoreOpening, IntegersBeyond32BitsSaturate) {
  const std::string path = Fresh("wide.sqlite");
  Sql(path,
      std::string(LEGACY_TABLE) +
          "INSERT INTO kv VALUES('Current_Money', 0, 3000000000), ('Debt', 0, -3000000000), ('Fine', 0, 2147483647);");
  engine::SqliteStore store(path);
  EXPECT_EQ(store.GetInt("Current_Money"), INT_MAX);
  EXPECT_EQ(store.GetInt("Debt"), INT_MIN);
  EXPECT_EQ(store.GetInt("Fine"), INT_MAX);
}

using Locker = test_support::StoreLocker;

TEST(StoreOpening, AWriteWaitsOutAShortLockAndFailsWithItsReasonPastTheTimeout) {
  const std::string path = Fresh("locked.sqlite");
  engine::SqliteStore store(path);
  {
    Locker lock(path);
    // SetInt blocks on the main thread while this one sleeps, so the write succeeds only if the
    // store keeps trying for longer than one second. The thread uses the lock by reference and is
    // joined before the lock leaves its scope.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      lock.Release();
    });
    store.SetInt("Current_Money", 10);
    release.join();
  }
  EXPECT_EQ(store.GetInt("Current_Money"), 10);
  // Nothing releases this second lock before the test ends, so the next write has to run into its
  // timeout and throw.
  Locker lock(path);
  try {
    store.SetInt("Current_Money", 20);
    ADD_FAILURE() << "wrote through a lock";
  } catch (const engine::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write key \"Current_Money\": database is locked"), std::string::npos)
        << e.what();
  }
  // The lock is still held here. The value is the 10 from the first write, so the failed one left
  // nothing behind.
  EXPECT_EQ(store.GetInt("Current_Money"), 10) << "reading goes on beside the writer";
}

}  // namespace
