#pragma once
// How the autoplay bot plays: a careful player aims at the nearest block the
// arm reaches and watches every video offered; a casual one aims roughly,
// looks for a new block less often and declines every other video. The
// balance report plays both, so its figures bracket the players we expect.

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include <glm/vec2.hpp>

namespace dh::app {

enum class BotStyle { Careful, Casual };

// "careful" or "casual"; std::nullopt for anything else.
std::optional<BotStyle> ParseBotStyle(std::string_view name);
const char* BotStyleName(BotStyle style);

struct BotStyleRules {
  double retargetSeconds;  // how often the bot looks for a nearer block
  float aimErrorDegrees;   // the steering direction misses by up to this much, either way
  int acceptEvery;         // watches one of every this many videos offered (1: all)
};

BotStyleRules RulesOf(BotStyle style);

// The style's hand: turns an exact steering direction into the one the
// style's finger gives, and answers video offers.
class BotHand {
 public:
  BotHand(BotStyle style, uint64_t seed);

  // The direction steered, of the same length as `exact`.
  glm::vec2 Aim(glm::vec2 exact);
  // Asked once per video offer: true to watch it.
  bool WatchOffer();
  const BotStyleRules& Rules() const { return _rules; }

 private:
  BotStyleRules _rules;
  std::mt19937_64 _random;
  float _error = 0.0f;  // the current miss, held for a while as a hand holds its slip
  int _heldFrames = 0;
  int _offers = 0;
};

}  // namespace dh::app
