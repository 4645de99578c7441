/*
 * Derives a run's sold and lost counts from the wall and the net. Begin notes the net's running
 * count, Sample recounts the wall from scratch on each call, and FirstCoinDelay subtracts the two
 * times that Sample latched.
 */
#include "app/run_tally.h"

#include "gameplay/wall/lost_blocks.h"
#include "gameplay/wall/map.h"
#include "kernel/block_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace dh::app {

void RunTally::Begin() {
  *this = {};
  if (LostBlocks* net = FindNet()) _netAtStart = net->retired;
}

void RunTally::Sample(double now) {
  const Map* map = FindMap();
  if (!map) return;  // between scenes: the last counts stand
  int broken = 0, hidden = 0;
  for (const Ref<GameObject>& ref : map->blocks) {
    const GameObject* block = ref.Get();
    if (!block || !block::IsBroken(*block)) continue;
    ++broken;
    if (!block->ActiveInHierarchy()) ++hidden;
  }
  const LostBlocks* net = FindNet();
  _broken = broken;
  _lost = net ? net->retired - _netAtStart : 0;
  // If the net went from 4 to 7 and 10 broken blocks are hidden, 3 were lost and 7 sold.
  _sold = hidden - _lost;
  if (_broken > 0 && !_firstBreak) _firstBreak = now;
  if (_sold > 0 && !_firstCoin) _firstCoin = now;
}

std::optional<double> RunTally::FirstCoinDelay() const {
  if (!_firstBreak || !_firstCoin) return std::nullopt;
  return *_firstCoin - *_firstBreak;
}

Map* RunTally::FindMap() {
  // Searches the scene again only when the cached reference no longer resolves.
  if (!_map.Get()) _map = FindObjectOfType<Map>();
  return _map.Get();
}

LostBlocks* RunTally::FindNet() {
  if (!_net.Get()) _net = FindObjectOfType<LostBlocks>();
  return _net.Get();
}

}  // namespace dh::app
