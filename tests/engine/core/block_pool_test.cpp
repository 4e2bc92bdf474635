#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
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

// Blocks cross threads: taken on one thread and given back on another, they serve the thread
// that gave them back; a finished thread's blocks stay whole for whoever holds them.
TEST(BlockPool, BlocksGivenBackOnAnotherThreadServeThatThread) {
  constexpr std::size_t BYTES = 72;
  std::vector<unsigned char*> taken;
  std::thread worker([&] {
    for (int i = 0; i < 64; ++i) {
      auto* block = static_cast<unsigned char*>(block_pool::Allocate(BYTES));
      std::memset(block, i, BYTES);
      taken.push_back(block);
    }
  });
  worker.join();
  for (int i = 0; i < 64; ++i)
    for (std::size_t b = 0; b < BYTES; ++b) ASSERT_EQ(taken[i][b], static_cast<unsigned char>(i));
  for (unsigned char* block : taken) block_pool::Release(block, BYTES);
  void* again = block_pool::Allocate(BYTES);
  EXPECT_EQ(again, taken.back());
  block_pool::Release(again, BYTES);
}

// Threads taking and giving back at once do not share a list.
TEST(BlockPool, ThreadsTakeAndGiveBackAtOnce) {
  constexpr int THREADS = 4;
  std::vector<std::thread> threads;
  threads.reserve(THREADS);
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([t] {
      std::vector<void*> held;
      for (int round = 0; round < 200; ++round) {
        for (std::size_t bytes = 8; bytes <= 600; bytes += 37) {
          auto* block = static_cast<unsigned char*>(block_pool::Allocate(bytes));
          block[0] = static_cast<unsigned char>(t);
          block[bytes - 1] = static_cast<unsigned char>(t);
          held.push_back(block);
        }
        std::size_t i = 0;
        for (std::size_t bytes = 8; bytes <= 600; bytes += 37, ++i) {
          auto* block = static_cast<unsigned char*>(held[i]);
          EXPECT_EQ(block[0], t);
          EXPECT_EQ(block[bytes - 1], t);
          block_pool::Release(block, bytes);
        }
        held.clear();
      }
    });
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
