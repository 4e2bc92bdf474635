#pragma once
// The two readers of untrusted files, fed arbitrary bytes. Each returns normally for any input:
// bad input must come back as the reader's own error, never as a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Parses the bytes as an input script; a ScriptError is the expected refusal.
void ScriptBytes(const uint8_t* data, size_t size);
// Writes the bytes to `scratchPath` and opens it as the store; a StoreError is the expected
// refusal, and a refused file must keep its bytes. An opened store is read and written once.
void StoreBytes(const uint8_t* data, size_t size, const std::string& scratchPath);

}  // namespace fuzz
