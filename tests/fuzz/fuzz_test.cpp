// A seeded generator of mutated inputs, run for a fixed number of cases in the suite. The same
// readers build as libFuzzer targets under clang (tests/fuzz/libfuzzer_main.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_inputs.h"
#include "tests/support/sanitized.h"

namespace {

namespace fs = std::filesystem;

// Divides the case counts: at 4, the 4000 script cases become 1000 and the 400 store cases become
// 100.
constexpr int SCALE = test_support::SANITIZED ? 4 : 1;  // the sanitizers run each case several times slower

std::vector<std::string> Corpus(const char* kind) {
  std::vector<std::string> files;
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_FUZZ_CORPUS) / kind)) paths.push_back(entry.path());
  // Directory order is unspecified; sorting ties each case index to the same seed file on every
  // run.
  std::sort(paths.begin(), paths.end());
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// Pieces that have broken readers before: numbers past every range, broken UTF-8, structure.
const std::vector<std::string> TOKENS = {"1e309",
                                         "-1e309",
                                         "1e39",
                                         "3.5e38",
                                         "4294967297",
                                         "-2147483649",
                                         "18446744073709551616",
                                         "NaN",
                                         "Infinity",
                                         "-0",
                                         "0.0000001",
                                         "\xff",
                                         "\xc3",
                                         "\xed\xa0\x80",
                                         "\\ud800",
                                         "\\u0000",
                                         "\"",
                                         "{",
                                         "}",
                                         "[",
                                         "]",
                                         ":",
                                         ",",
                                         "null",
                                         "true",
                                         "\n",
                                         "#",
                                         "\"t\": ",
                                         "\"do\": \"load\", \"scene\": ",
                                         "\"do\": \"drag\", \"dx\": ",
                                         "\"do\": \"goto\", \"object\": \"Gate\", \"distance\": ",
                                         "\"do\": \"pause\"",
                                         std::string(70000, '9')};

// Applies one to four random edits, each working on the result of the one before. `structured`
// opens up the last two kinds, inserting a token and erasing a short run. An empty text is fine:
// byte edits skip it and inserts go to position 0.
std::string Mutate(std::string text, std::mt19937& random, bool structured) {
  // Draws an index in [0, n). Zero is handled apart because n - 1 would wrap round to the largest
  // size_t.
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const int steps = 1 + static_cast<int>(pick(4));
  for (int s = 0; s < steps; ++s) {
    // One past the last byte is included, so an insert can also append. It is drawn for every
    // edit, even for kinds that ignore it.
    const size_t at = pick(text.size() + 1);
    switch (pick(structured ? 6 : 4)) {
      case 0:
        // Flips exactly one bit of one byte.
        if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1u << pick(8));
        break;
      case 1:
        if (!text.empty()) text[pick(text.size())] = static_cast<char>(pick(256));
        break;
      // The new length never exceeds the old one, so this only cuts the tail, possibly down to
      // nothing.
      case 2: text.resize(pick(text.size() + 1)); break;
      case 3: {
        // Copy a stretch of the input over another place (pages of a store, lines of a script).
        const size_t from = pick(text.size() + 1), length = pick(std::min<size_t>(text.size() - from, 600) + 1);
        // The text grows by the copied stretch, 0 to 600 bytes. substr makes its own copy first,
        // so source and target may overlap.
        text.insert(at, text.substr(from, length));
        break;
      }
      case 4: text.insert(at, TOKENS[pick(TOKENS.size())]); break;
      case 5:
        // Asks for 1 to 16 bytes; erase stops at the end of the text, so 16 asked for with 3 left
        // removes 3.
        if (at < text.size()) text.erase(at, pick(16) + 1);
        break;
    }
  }
  return text;
}

TEST(Fuzz, InputScriptsRefuseEveryMutationWithFileAndLine) {
  const auto corpus = Corpus("script");
  ASSERT_FALSE(corpus.empty());
  // A fixed seed repeats the same cases, though only with the same standard library, as the
  // distribution's algorithm is left to the implementation.
  std::mt19937 random(20261225);
  // The seeds go through unchanged first, so a failure here comes from a corpus file and not from
  // a mutation.
  for (const auto& seed : corpus) fuzz::ScriptBytes(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  for (int i = 0; i < 4000 / SCALE; ++i) {
    // Seeds are used in turn: with three of them, cases 0, 3 and 6 all start from the first.
    // Mutate takes its text by value, so the corpus stays as loaded.
    const std::string input = Mutate(corpus[static_cast<size_t>(i) % corpus.size()], random, true);
    fuzz::ScriptBytes(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
}

TEST(Fuzz, StoreOpeningSurvivesDamagedFiles) {
  const auto corpus = Corpus("store");
  ASSERT_FALSE(corpus.empty());
  // The process id keeps test processes running side by side from overwriting each other's file.
  const std::string scratch = testing::TempDir() + "kelvane-fuzz-store-" + std::to_string(getpid()) + ".sqlite";
  std::mt19937 random(7);
  for (const auto& seed : corpus) fuzz::StoreBytes(reinterpret_cast<const uint8_t*>(seed.data()), seed.size(), scratch);
  for (int i = 0; i < 400 / SCALE; ++i) {
    // Without the structured edits, a store is damaged only by bit flips, byte changes, cuts and
    // repeated stretches.
    const std::string input = Mutate(corpus[static_cast<size_t>(i) % corpus.size()], random, false);
    fuzz::StoreBytes(reinterpret_cast<const uint8_t*>(input.data()), input.size(), scratch);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(scratch + suffix);
}

}  // namespace
