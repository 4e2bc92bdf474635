#pragma once
// Another connection holding a store's write lock, as another process would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace test_support {

struct StoreLocker {
  explicit StoreLocker(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  StoreLocker(const StoreLocker&) = delete;
  StoreLocker& operator=(const StoreLocker&) = delete;
  void Release() {
    if (db) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
  }
  ~StoreLocker() { Release(); }
  sqlite3* db = nullptr;
};

}  // namespace test_support
