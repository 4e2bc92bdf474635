#include "engine/math/look_rotation_cache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectSameBits(Quaternion got, Quaternion want) {
  EXPECT_EQ(std::bit_cast<uint32_t>(got.x), std::bit_cast<uint32_t>(want.x));
  EXPECT_EQ(std::bit_cast<uint32_t>(got.y), std::bit_cast<uint32_t>(want.y));
  EXPECT_EQ(std::bit_cast<uint32_t>(got.z), std::bit_cast<uint32_t>(want.z));
  EXPECT_EQ(std::bit_cast<uint32_t>(got.w), std::bit_cast<uint32_t>(want.w));
}

// Inputs that differ in sign of zero only, that are degenerate, or that share one direction but
// not another: each must get its own answer, never a neighbour's or an empty slot's.
TEST(LookRotationCache, AnswersAsTheDirectCallAtTheEdges) {
  struct Case {
    Vector3 forward, up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},           {{-0.0f, 0, 1}, {0, 1, 0}},
      {{0, 0, 1}, {-0.0f, 1, 0}},       {{0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 1, 0}},           {{0, -1, 0}, {0, 1, 0}},
      {{0, 0, 0}, {0, 1, 0}},           {{1e-20f, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 0}},           {{0, 0, 0}, {0, 0, 0}},  // zeros: an unused slot's key
      {{0.3f, -0.2f, 0.9f}, {0, 1, 0}}, {{0.3f, -0.2f, 0.9f}, {0.1f, 0.99f, 0}},
  };
  engine::LookRotationCache cache;
  for (int round = 0; round < 2; ++round)  // the second round answers from what the first kept
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", forward " << c.forward.x << ' ' << c.forward.y << ' '
                                      << c.forward.z);
      ExpectSameBits(cache.LookRotation(c.forward, c.up), Quaternion::LookRotation(c.forward, c.up));
    }
}

// As labels ask: the camera's forward rounded to the grid of random positions, a handful of camera
// turns, far more distinct inputs than the cache holds, in random order.
TEST(LookRotationCache, AnswersAsTheDirectCallOverManyRandomInputs) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> unit(-1, 1), spread(-300, 300);
  std::vector<Quaternion> views;
  views.reserve(6);
  for (int i = 0; i < 6; ++i) views.push_back(Quaternion{unit(rng), unit(rng), unit(rng), unit(rng)}.Normalized());
  engine::LookRotationCache cache;
  for (int i = 0; i < 200000; ++i) {
    const Quaternion view = views[rng() % views.size()];
    const Vector3 p{spread(rng), spread(rng), spread(rng)};
    const Vector3 forward = (p + view * Vector3::Forward()) - p;
    const Vector3 up = view * Vector3::Up();
    const Quaternion got = cache.LookRotation(forward, up), want = Quaternion::LookRotation(forward, up);
    if (std::bit_cast<uint32_t>(got.x) != std::bit_cast<uint32_t>(want.x) ||
        std::bit_cast<uint32_t>(got.y) != std::bit_cast<uint32_t>(want.y) ||
        std::bit_cast<uint32_t>(got.z) != std::bit_cast<uint32_t>(want.z) ||
        std::bit_cast<uint32_t>(got.w) != std::bit_cast<uint32_t>(want.w)) {
      ADD_FAILURE() << "input " << i << " got another answer";
      ExpectSameBits(got, want);
      return;
    }
  }
}

}  // namespace
