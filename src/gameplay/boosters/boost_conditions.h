#pragma once
// Chooses which of a pickup's five rewards it releases, by scoring the
// player's situation: fuel, money, the three upgrade levels that matter and
// the level's progress. Each rule that holds adds one point to its reward;
// the highest score wins, ties drawn at random.
//
// Rewards by index, as the pickup template orders its children:
//   0 sell multiplier, 1 money, 2 fuel, 3 power boost, 4 TNT blast.

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Progress;
class Oil;

// What the scoring reads, as whole numbers.
struct BoostSituation {
  int fuel = 0;   // the gauge's content, truncated
  int money = 0;  // "Money", truncated
  int power = 0;  // upgrade levels
  int size = 0;
  int length = 0;
  int progress = 0;  // level progress in per cent
};

class BoostConditions : public Component {
 public:
  static constexpr int kRewards = 5;
  using Scores = std::array<int, kRewards>;

  Ref<Progress> _progress;  // found when it starts

  void Start() override;

  // The index of the reward to release now (scores logged in index order).
  int SuitableBooster();

  static Scores Score(const BoostSituation& situation);
  // One of the indices holding the highest score, uniformly at random.
  static int Choose(const Scores& scores);
  // The situation as the store, the gauge and the progress bar tell it now.
  BoostSituation Situation() const;

 private:
  static Oil* Gauge();
};

}  // namespace dh
