// The Penner curves. Each family is written once as its "in" curve; "out" is
// the in curve mirrored, "in-out" the in curve squeezed into the first half
// and mirrored into the second.

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/tween.h"

namespace dh {
namespace {

enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };

// The four parabolas meet at a height of 1 because n equals d squared: at t = 2/d the second arc
// gives 0.25 + 0.75 = 1. Each later branch first shifts t to the middle of its arc, whose low
// point is the constant added.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

float In(Family family, float t) {
  constexpr float kBack = 1.70158f;
  switch (family) {
    case Family::Sine: return 1.0f - std::cos(t * glm::half_pi<float>());
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    // 2^-10 is not zero, so the start is answered separately to begin at exactly 0.
    case Family::Expo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Family::Circ: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Family::Back: return t * t * ((kBack + 1.0f) * t - kBack);
    case Family::Elastic:
      if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
      return -std::exp2(10.0f * t - 10.0f) *
             std::sin((10.0f * t - 10.75f) * (glm::two_pi<float>() / 3.0f));
    case Family::Bounce: return 1.0f - BounceOut(1.0f - t);
  }
  return t;
}

}  // namespace

// Needs the values of Ease from 1 on to run in, out, in-out for each Family in its order. Value 5
// gives index 4: family 4 / 3 = 1 (Quad), form 4 % 3 = 1 (out).
float EaseValue(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (ease == Ease::Linear) return t;
  const int index = static_cast<int>(ease) - 1;
  const auto family = static_cast<Family>(index / 3);
  switch (index % 3) {
    case 0: return In(family, t);
    case 1: return 1.0f - In(family, 1.0f - t);
    default:
      // With Quad, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
      return t < 0.5f ? In(family, 2.0f * t) * 0.5f : 1.0f - In(family, 2.0f - 2.0f * t) * 0.5f;
  }
}

}  // namespace dh
