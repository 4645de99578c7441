/*
 * Turns a style into three numbers and plays by them: steering is rotated by a random angle that
 * is held over many calls, and video offers are answered by counting them. The misses come from
 * the seeded generator, so the same seed and the same calls repeat them.
 */
#include "app/bot_style.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace dh::app {
namespace {

// A casual finger's slip changes about three times a second at 60 frames a second.
constexpr int kSlipFrames = 20;

}  // namespace

std::optional<BotStyle> ParseBotStyle(std::string_view name) {
  if (name == "careful") return BotStyle::Careful;
  if (name == "casual") return BotStyle::Casual;
  return std::nullopt;
}

const char* BotStyleName(BotStyle style) {
  return style == BotStyle::Careful ? "careful" : "casual";
}

BotStyleRules RulesOf(BotStyle style) {
  if (style == BotStyle::Careful)
    return {.retargetSeconds = 0.25, .aimErrorDegrees = 0.0f, .acceptEvery = 1};
  return {.retargetSeconds = 0.75, .aimErrorDegrees = 35.0f, .acceptEvery = 2};
}

BotHand::BotHand(BotStyle style, uint64_t seed) : _rules(RulesOf(style)), _random(seed) {}

glm::vec2 BotHand::Aim(glm::vec2 exact) {
  if (_rules.aimErrorDegrees <= 0.0f || glm::length(exact) < 1e-6f) return exact;
  // The drawing call plus the countdown from 20 to 1 make one angle serve 21 calls; calls that
  // return early don't count.
  if (_heldFrames-- <= 0) {
    std::uniform_real_distribution<float> slip(-_rules.aimErrorDegrees, _rules.aimErrorDegrees);
    _error = glm::radians(slip(_random));
    _heldFrames = kSlipFrames;
  }
  const float c = std::cos(_error), s = std::sin(_error);
  return {c * exact.x - s * exact.y, s * exact.x + c * exact.y};
}

// Counts from 0: with acceptEvery 2, offers 0, 2 and 4 are watched, 1 and 3 declined.
bool BotHand::WatchOffer() { return _offers++ % _rules.acceptEvery == 0; }

}  // namespace dh::app
