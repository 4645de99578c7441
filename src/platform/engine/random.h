#pragma once
// The one uniform random generator of the process, seedable for reproducible
// runs. Integer ranges exclude the upper end; float ranges include both ends.

#include <cstdint>

#include <glm/vec2.hpp>

namespace dh {

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // in [0, 1]
  static glm::vec2 InsideUnitCircle();
};

}  // namespace dh
