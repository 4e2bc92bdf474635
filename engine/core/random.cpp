/*
 * Turns one 64-bit seed into four words of state and draws every integer, float and vector from
 * that single stream. Each draw advances the state, so the order and number of calls decide all
 * later results. Integer ranges and sphere points may take extra draws when a candidate is
 * rejected.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t a = SplitMix(seed), b = SplitMix(seed);
  _s[0] = static_cast<uint32_t>(a);
  _s[1] = static_cast<uint32_t>(a >> 32);
  _s[2] = static_cast<uint32_t>(b);
  _s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would only ever produce zeros.
  if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t Random::NextUInt() {
  uint32_t result = Rotl(_s[1] * 5, 7) * 9;
  uint32_t t = _s[1] << 9;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 11);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject keeps every value equally likely.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span: for a span of 6 it is 4, so a low half of 0 to 3 is drawn again.
    uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

// Keeps 24 bits, which a float holds exactly; the largest, 16777215, divides to exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
