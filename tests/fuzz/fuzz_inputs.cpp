/*
 * Feeds raw bytes to the script parser and to the SQLite-backed store, and aborts the process when
 * a reader breaks its contract, so a test run and a fuzzer both see it. Only the reader's own
 * error type is caught; other exceptions pass on to the caller. Accepted input is checked further:
 * script numbers must lie in range, and an opened store must return the value just written.
 */
#include "tests/fuzz/fuzz_inputs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/sim/input_script.h"
#include "engine/store/sqlite_store.h"

namespace fuzz {

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void ScriptBytes(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    auto entries = sim::ParseScript(in, "fuzz.jsonl", [](int scene) { return scene >= 0 && scene <= 3; });
    for (const auto& e : entries) {
      // Written as a negated range so that NaN, which fails both comparisons, is reported too.
      if (!(e.time >= 0 && e.time <= sim::MAX_TIME)) Broken("a time outside its range was accepted");
      if (!(std::abs(e.x) <= sim::MAX_DRAG_PIXELS && std::abs(e.y) <= sim::MAX_DRAG_PIXELS))
        Broken("a number outside its range was accepted");
    }
  } catch (const sim::ScriptError& e) {
    const std::string message = e.what();
    if (message.rfind("fuzz.jsonl:", 0) != 0) Broken("a refusal without its file and line: " + message);
  }
}

void StoreBytes(const uint8_t* data, size_t size, const std::string& scratchPath) {
  // SQLite keeps journals beside the database under these suffixes; one left by the previous case
  // could be replayed into the new file. A missing file is no error here.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((scratchPath + suffix).c_str());
  {
    // The inner scope closes the stream, so the bytes are on disk before they are read back.
    std::ofstream out(scratchPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string before = Read(scratchPath);
  try {
    engine::SqliteStore store(scratchPath);
    store.GetInt("Current_Money");
    store.GetString("Registration_Date");
    store.SetInt("Current_Money", 1000);
    if (store.GetInt("Current_Money") != 1000) Broken("an opened store did not read back its write");
  } catch (const engine::StoreError& e) {
    const std::string message = e.what();
    // Only errors whose text contains "refused: " are held to the unchanged bytes.
    if (message.find("refused: ") != std::string::npos && Read(scratchPath) != before)
      Broken("a refused store was changed: " + message);
  }
}

}  // namespace fuzz
