/*
 * Runs one sequence of reads, writes and deletions against the memory store and the SQLite store,
 * so that either can stand in for the other behind IKeyValueStore. The other tests concern SQLite
 * alone: values survive closing, a write is visible to a second connection at once, and an
 * unusable path gives an error naming the path and the cause. The shared sequence starts by
 * expecting absent keys, so it needs an empty store.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace {

// Deletes a file left under the same name, so the store opened on the returned path starts empty.
std::string TempPath(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("kelvane-store-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  return path.string();
}

void ExerciseStore(engine::IKeyValueStore& s) {
  EXPECT_FALSE(s.HasKey("Current_Money"));
  EXPECT_EQ(s.GetInt("Current_Money"), 0);
  EXPECT_EQ(s.GetInt("Current_Money", 7), 7);
  s.SetInt("Current_Money", 2147483647);
  s.SetString("Registration_Date", "");
  // Quotes, a semicolon and a letter outside ASCII would break or change an SQL statement put
  // together from the text, so this has to come back byte for byte.
  s.SetString("Text", "dünn \"quoted\" 'x'; DROP TABLE kv;");
  EXPECT_EQ(s.GetInt("Current_Money"), 2147483647);
  EXPECT_TRUE(s.HasKey("Registration_Date")) << "an empty text is still a stored key";
  EXPECT_EQ(s.GetString("Registration_Date", "fallback"), "");
  EXPECT_EQ(s.GetString("Text"), "dünn \"quoted\" 'x'; DROP TABLE kv;");
  EXPECT_EQ(s.GetString("Current_Money", "none"), "none") << "another kind reads as the fallback";
  // Writing an existing key replaces its value, and a negative number keeps its sign.
  s.SetInt("Current_Money", -5);
  EXPECT_EQ(s.GetInt("Current_Money"), -5);
  s.DeleteKey("Text");
  EXPECT_FALSE(s.HasKey("Text"));
}

TEST(Store, MemoryAndSqliteBehaveAlike) {
  engine::MemoryStore memory;
  ExerciseStore(memory);
  engine::SqliteStore sqlite(TempPath("alike.sqlite"));
  ExerciseStore(sqlite);
}

TEST(Store, SqliteKeepsEveryWrittenValueAcrossAReopen) {
  std::string path = TempPath("reopen.sqlite");
  {
    // The block closes the first store, so the values below come from the file and not from an
    // open object.
    engine::SqliteStore s(path);
    for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), i * i);
    s.SetString("Registration_Date", "2024-05-01T14:03:07.1234567+03:00");
  }
  engine::SqliteStore again(path);
  // The fallback -1 tells a lost key from k0, whose stored value is 0.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(again.GetInt("k" + std::to_string(i), -1), i * i);
  EXPECT_EQ(again.GetString("Registration_Date"), "2024-05-01T14:03:07.1234567+03:00");
}

TEST(Store, SqliteWriteIsVisibleToAnotherConnectionAtOnce) {
  std::string path = TempPath("durable.sqlite");
  engine::SqliteStore writer(path);
  writer.SetInt("Session_Count", 3);
  // The writer is still open, so the value must have been committed by the time SetInt returned,
  // not on closing.
  engine::SqliteStore reader(path);
  EXPECT_EQ(reader.GetInt("Session_Count"), 3);
}

TEST(Store, UnusablePathsAreReportedWithPathAndReason) {
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  std::string notADb = TempPath("garbage.sqlite");
  { std::ofstream(notADb) << "this is not a database, just some text that is long enough to look like a header....."; }
  // The first path lies under /proc, where Linux does not let programs create folders. The second
  // is an existing directory, and the third is a file of plain text without the SQLite header.
  const Case cases[] = {
      {"folder cannot be made", "/proc/kelvane/none/store.sqlite", "cannot create its folder"},
      {"path is a directory", std::filesystem::temp_directory_path().string(), "cannot"},
      {"file is not a store", notADb, "not a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      engine::SqliteStore s(c.path);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const engine::StoreError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.path), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

}  // namespace
