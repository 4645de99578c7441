#pragma once
// Measured runs of the start-up and of scene reloads (--exit-when-interactive,
// --reloads N), for benchmarks and anyone checking the figures by hand.
//
// Interactive means the first frame shown of the game scene in which the
// player can act: the menu's play button takes a finger at its centre, or,
// on a first launch (no menu), the run the game starts by itself is under
// way. The probe prints the time from the process's start to the end of
// that frame. With reloads it then presses the menu's level step button
// through the interface's own hit test and routing, as a finger would, and
// prints each reload's time from the press (the load request) to the end of
// the first frame shown of the new scene; each next press waits until the
// new scene is interactive. Then it ends the game.
//
// "The end of a frame" is where the backend calls FramePresented(): after
// the buffer swap in a window, after Engine::Frame headless. In the browser
// the process's start is the page's navigation start, so the time covers
// loading the page, its code and its data as well.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace dh::app {

class TimingProbe final : public EngineSystem {
 public:
  using Clock = std::chrono::steady_clock;

  // `reloads`: level step presses to time after the start (0: none).
  TimingProbe(Engine& engine, int reloads, std::FILE* out);

  void BeginFrame() override;
  void EndFrame() override;
  void SceneUnloading() override;
  // The frame just run has been shown.
  void FramePresented();

  // When the process started: the clock at the program's static start-up,
  // less the processor time spent until then (the loader's work).
  static Clock::time_point ProcessStart();

 private:
  bool GameSceneInteractive() const;
  void Finish(int exitCode);
  double MillisecondsSince(Clock::time_point from) const;

  Engine& _engine;
  int _reloadsLeft;
  std::FILE* _out;
  bool _interactiveSeen = false;
  bool _pressPending = false;  // the next frame presses the level step button
  bool _reloadTimed = false;   // a press was made; its reload is being timed
  int _framesSinceLoad = -1;   // frames ended since the last scene load (-1: none yet)
  Clock::time_point _pressedAt;
  std::vector<double> _reloadMs;
};

}  // namespace dh::app
