#pragma once
// Measured runs of the frame time (--measure-frames full-wall|boosted-dig),
// the same on the desktop's window and in the browser's page, so that the
// two can be set side by side.
//
// The game plays on a store in memory (the player's data is left alone),
// set up as the benchmarks set it up (full_wall.h): the last level, whose
// picture fills the wall, and the longest arm. full-wall: the run a first
// launch starts by itself, with nobody steering, the wall standing whole;
// boosted-dig: the autoplay bot digs that run with the power boost held, so
// broken blocks pile up loose. Two seconds into the run (the full wall) or
// sixty (the dig: some 500 blocks broken by then) the meter times 600
// frames, each from the engine frame's start until the GPU has finished it
// (the window waits for it: WindowedOptions::waitForGpu), prints the
// median, the 90th and 99th percentiles and the worst, with the blocks
// standing and broken, and ends the game.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace dh::app {

enum class MeasuredPlay { FullWall, BoostedDig };
// "full-wall" or "boosted-dig".
const char* MeasuredPlayName(MeasuredPlay play);
std::optional<MeasuredPlay> ParseMeasuredPlay(std::string_view name);

class FrameMeter final : public EngineSystem {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMeasuredFrames = 600;

  FrameMeter(Engine& engine, MeasuredPlay play, std::FILE* out);

  void BeginFrame() override;
  // The frame just run has been shown and its drawing finished.
  void FramePresented();

 private:
  bool RunUnderWay() const;
  void Finish();

  Engine& _engine;
  MeasuredPlay _play;
  std::FILE* _out;
  int _warmUpFrames;
  int _framesInRun = 0;
  int _framesWaited = 0;
  Clock::time_point _frameStart;
  std::vector<double> _frameMs;
};

}  // namespace dh::app
