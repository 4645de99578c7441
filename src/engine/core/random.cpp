/*
 * Draws integers, floats and points in a disc from one shared 64-bit Mersenne Twister, seeded from
 * the clock on first use. Seeding it again restarts the sequence for every kind of draw.
 */
#include "platform/engine/random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace dh {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}
}  // namespace

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits first, since a span such as INT_MIN to INT_MAX overflows int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw;
  do draw = Generator()();
  while (draw >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1: both 0 and 1 can come out.
  const uint32_t bits = static_cast<uint32_t>(Generator()() >> 40);
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec2 Random::InsideUnitCircle() {
  const float angle = Range(0.0f, 6.28318530718f);
  // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and that
  // inner disc holds a quarter of the area.
  const float radius = std::sqrt(Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace dh
