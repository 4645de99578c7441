/*
 * Turns the player's state into five scores and draws one of the best. SuitableBooster runs the
 * steps in order: Situation gathers the numbers, Score applies the rules, Choose settles ties.
 * Score works only on its argument, so a given situation always scores the same and chance enters
 * in Choose alone.
 */
#include "gameplay/boosters/boost_conditions.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "gameplay/fuel/oil.h"
#include "gameplay/wall/progress.h"
#include "kernel/game_controller.h"
#include "kernel/player_keys.h"
#include "kernel/wallet.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace dh {

void BoostConditions::Start() { _progress = Progress::Instance(); }

Oil* BoostConditions::Gauge() {
  GameController* controller = GameController::Current();
  return controller ? controller->currentOilUI.Get() : nullptr;
}

// A missing gauge or progress bar reads as 0, which the rules treat as an empty tank or an
// untouched wall.
BoostSituation BoostConditions::Situation() const {
  const Oil* oil = Gauge();
  const Progress* progress = _progress.Get();
  return {
      .fuel = oil ? static_cast<int>(oil->OilValue()) : 0,
      .money = static_cast<int>(Wallet::Money()),
      .power = keys::kPower.Get(),
      .size = keys::kSize.Get(),
      .length = keys::kLong.Get(),
      .progress = progress ? progress->Pr() : 0,
  };
}

BoostConditions::Scores BoostConditions::Score(const BoostSituation& s) {
  // The upgrade class: 0 below 25 power and size levels together, 100 up to
  // 49, and so on. Being a multiple of 100, it is never between 30 and 70.
  const int u = 100 * ((s.power + s.size) / 25);
  const auto points = [](std::initializer_list<bool> rules) {
    int score = 0;
    for (bool holds : rules) score += holds ? 1 : 0;
    return score;
  };
  // Fuel 12, money 500, power 10, size 10, length 3 and progress 50 give u = 0 and scores 3 3 1 2
  // 3. The rewards have 3, 3, 2, 3 and 4 rules, so their highest possible scores differ.
  return {
      points({s.length > 1, s.fuel<40, s.progress> 40}),
      points({u <= 49, s.fuel > 10, s.money < 1000}),
      points({u <= 30, s.progress <= 30}),
      points({u >= 31, s.money < 2000, s.length == 3}),
      points({s.fuel <= 13, s.length == 3, u < 30 || u > 70, s.progress > 80}),
  };
}

int BoostConditions::Choose(const Scores& scores) {
  // Starting from a real score guarantees at least one tie. Scores 3 3 1 2 3 leave indices 0, 1
  // and 4, and the draw picks a position among those three.
  int best = scores[0];
  for (int score : scores) best = std::max(best, score);
  int ties[kRewards];
  int count = 0;
  for (int i = 0; i < kRewards; ++i)
    if (scores[static_cast<size_t>(i)] == best) ties[count++] = i;
  return ties[Random::Range(0, count)];
}

int BoostConditions::SuitableBooster() {
  const Scores scores = Score(Situation());
  std::string line = "Booster scores";
  for (int score : scores) line.append(" ").append(std::to_string(score));
  Log::Info(line);
  return Choose(scores);
}

}  // namespace dh
