#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

namespace block_pool = engine::block_pool;

// Every size the pool serves gets a 16-byte aligned block of at least that size: filled to the
// brim, no block runs into another.
TEST(BlockPool, EverySizeGetsAnAlignedBlockOfItsOwn) {
  struct Taken {
    unsigned char* block;
    std::size_t bytes;
  };
  std::vector<Taken> taken;
  for (std::size_t bytes = 1; bytes <= 4200; bytes += bytes < 300 ? 1 : 7) {
    auto* block = static_cast<unsigned char*>(block_pool::Allocate(bytes));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << bytes << " bytes";
    std::memset(block, static_cast<int>(bytes & 0xff), bytes);
    taken.push_back({block, bytes});
  }
  for (const Taken& t : taken) {
    for (std::size_t i = 0; i < t.bytes; ++i)
      ASSERT_EQ(t.block[i], static_cast<unsigned char>(t.bytes & 0xff)) << t.bytes << " bytes, byte " << i;
    block_pool::Release(t.block, t.bytes);
  }
}

// A block given back serves the next request of its class, whatever size within the class asks.
TEST(BlockPool, AGivenBackBlockServesItsClassAgain) {
  struct Case {
    std::size_t first, second;
    bool same;
  };
  const Case cases[] = {
      {24, 32, true},   {33, 48, true},    {48, 49, false},  {129, 160, true},
      {200, 224, true}, {224, 225, false}, {520, 640, true}, {4000, 4096, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    void* a = block_pool::Allocate(c.first);
    block_pool::Release(a, c.first);
    void* b = block_pool::Allocate(c.second);
    EXPECT_EQ(a == b, c.same);
    block_pool::Release(b, c.second);
  }
}

}  // namespace
