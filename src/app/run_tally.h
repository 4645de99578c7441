#pragma once
// What became of one run's broken blocks, sampled by the bot every frame of
// the run: how many broke, how many the sell point paid for, how many the
// playfield's net took out of play unpaid, and when the first block broke
// and the first one was paid. The wall counts for itself: a broken block is
// tagged so until the wall is reset after the run, and hidden once it is sold
// or lost, so a hidden broken block the net did not take was sold.

#include <optional>

#include "platform/engine/object.h"

namespace dh {
class LostBlocks;
class Map;
}  // namespace dh

namespace dh::app {

class RunTally {
 public:
  // A run starts: counts from zero, from the net's count as it stands.
  void Begin();
  // Counts the wall as it stands at `now` (game seconds).
  void Sample(double now);

  int Broken() const { return _broken; }
  int Sold() const { return _sold; }
  int Lost() const { return _lost; }
  // Seconds from the first break to the first paid block; none until both happened.
  std::optional<double> FirstCoinDelay() const;

 private:
  Map* FindMap();
  LostBlocks* FindNet();

  Ref<Map> _map;
  Ref<LostBlocks> _net;
  int _netAtStart = 0;
  int _broken = 0;
  int _sold = 0;
  int _lost = 0;
  std::optional<double> _firstBreak;
  std::optional<double> _firstCoin;
};

}  // namespace dh::app
