// libFuzzer entry points (clang only): build target fuzz_script or fuzz_store, then run it on
// its corpus, e.g. build/tests/fuzz_script tests/fuzz/corpus/script -max_total_time=60
#include <unistd.h>

#include <string>

#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(KELVANE_FUZZ_STORE)
  static const std::string scratch = "/tmp/kelvane-fuzz-store-" + std::to_string(getpid()) + ".sqlite";
  fuzz::StoreBytes(data, size, scratch);
#else
  fuzz::ScriptBytes(data, size);
#endif
  return 0;
}
