/*
 * Checks that values stay usable while the underlying store throws. FlakyStore fails on demand,
 * and Fixture puts it inside a FailSafeStore while keeping a pointer to it, so a test can switch
 * failures on and look beneath the wrapper. Reads and writes go through the wrapper, failures
 * arrive in reports, and Retry writes what was held back once the store works again.
 */
#include "engine/store/fail_safe_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/store/memory_store.h"

namespace {

// A store that fails every call while `failing` is set, as a locked or full disk does.
class FlakyStore : public engine::MemoryStore {
 public:
  bool failing = false;
  // The comma operator runs Check first, so a failing call throws before the base class is touched
  // and a failed write leaves the stored value as it was.
  bool HasKey(const std::string& key) const override { return Check(), MemoryStore::HasKey(key); }
  int GetInt(const std::string& key, int fallback) const override {
    return Check(), MemoryStore::GetInt(key, fallback);
  }
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    return Check(), MemoryStore::GetString(key, fallback);
  }
  void SetInt(const std::string& key, int value) override { Check(), MemoryStore::SetInt(key, value); }
  void SetString(const std::string& key, const std::string& value) override {
    Check(), MemoryStore::SetString(key, value);
  }
  void DeleteKey(const std::string& key) override { Check(), MemoryStore::DeleteKey(key); }

 private:
  void Check() const {
    // The text reaches the report as the reason and is compared word for word.
    if (failing) throw engine::StoreError("store x: database is locked");
  }
};

struct Fixture {
  Fixture() {
    auto inner = std::make_unique<FlakyStore>();
    // Taken before the move, because inner is empty afterwards. The store owns the object, so this
    // pointer is valid only as long as the store keeps it.
    flaky = inner.get();
    store = std::make_unique<engine::FailSafeStore>(
        std::move(inner),
        [this](const std::string& key, const std::string& reason) { reports.push_back(key + ": " + reason); });
  }
  FlakyStore* flaky;
  std::unique_ptr<engine::FailSafeStore> store;
  std::vector<std::string> reports;
};

TEST(FailSafeStore, AFailedWriteIsReadBackReportedOnceAndWrittenWhenTheStoreRecovers) {
  Fixture f;
  f.store->SetInt("Current_Money", 500);
  f.flaky->failing = true;
  f.store->SetInt("Current_Money", 1000);
  f.store->SetInt("Current_Money", 1500);
  f.store->SetString("Registration_Date", "2025-01-01");
  // A delete is held back like a write: the key reads as absent at once and is listed as unsaved
  // until Retry succeeds.
  f.store->DeleteKey("Session_Count");
  EXPECT_EQ(f.store->GetInt("Current_Money"), 1500) << "the game reads what it wrote";
  EXPECT_EQ(f.store->GetString("Registration_Date"), "2025-01-01");
  EXPECT_FALSE(f.store->HasKey("Session_Count"));
  EXPECT_EQ(f.reports, (std::vector<std::string>{"Current_Money: store x: database is locked"}))
      << "later writes wait behind the first failure without trying the store again";
  EXPECT_EQ(f.store->UnsavedKeys(), (std::vector<std::string>{"Current_Money", "Registration_Date", "Session_Count"}));
  // The store still fails, so Retry returns false, keeps the pending values and adds no second
  // report for the same key.
  EXPECT_FALSE(f.store->Retry());
  EXPECT_EQ(f.reports.size(), 1u) << "once per key";

  f.flaky->failing = false;
  EXPECT_TRUE(f.store->Retry());
  EXPECT_TRUE(f.store->UnsavedKeys().empty());
  // The qualified call bypasses FlakyStore's override and reads the inner store directly. Of the
  // two held-back amounts only the last, 1500, matters.
  EXPECT_EQ(f.flaky->MemoryStore::GetInt("Current_Money", 0), 1500);
  EXPECT_EQ(f.flaky->MemoryStore::GetString("Registration_Date", ""), "2025-01-01");
  f.store->SetInt("Current_Money", 2000);
  EXPECT_EQ(f.flaky->MemoryStore::GetInt("Current_Money", 0), 2000) << "writes go straight through again";
}

// A failed read must not look like an empty store, or the game could take the player's money for
// zero. A key seen before answers its last value, 2500; one never seen answers the caller's
// fallback.
TEST(FailSafeStore, AFailedReadAnswersTheLastValueSeenNotZero) {
  Fixture f;
  f.store->SetInt("Current_Money", 2500);
  EXPECT_EQ(f.store->GetInt("Current_Money"), 2500);
  f.flaky->failing = true;
  EXPECT_EQ(f.store->GetInt("Current_Money"), 2500);
  EXPECT_EQ(f.store->GetInt("Never_Seen", 7), 7);
  EXPECT_EQ(f.store->GetString("Never_Seen", "none"), "none");
  // Three reads failed but only two keys were involved, and each key is reported once.
  EXPECT_EQ(f.reports.size(), 2u);
}

}  // namespace
