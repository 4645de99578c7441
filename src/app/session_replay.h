#pragma once
// Plays a recorded session again (--replay FILE) on an engine set up from
// its header (app/run.cpp does that): before each frame the inputs and
// commands recorded for it go in as they first did, and the frame gets its
// recorded real step. After the last frame the sounds the game played, its
// store and its statistics events are compared with the recording's; the
// first difference of each is reported.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "app/session_file.h"
#include "platform/engine/event.h"

namespace dh {
class Engine;
}

namespace dh::app {

// Exit codes of a replay beyond the scenario runner's.
inline constexpr int kReplayDiffers = 4;  // the same as a failed expectation

class SessionReplay {
 public:
  SessionReplay(Engine& engine, const Recording& recording, std::ostream& out, std::ostream& err);
  ~SessionReplay();
  SessionReplay(const SessionReplay&) = delete;
  SessionReplay& operator=(const SessionReplay&) = delete;

  // Feeds what comes before the next frame and gives that frame's real
  // step; nothing once every recorded frame has run (or the game quit, or
  // the recording does not follow on).
  std::optional<double> NextFrame();
  // After the last frame: feeds what came after it, compares, reports;
  // returns 0 when everything matched, kReplayDiffers otherwise.
  int Finish();

 private:
  bool FeedUpTo(uint64_t frame);

  Engine& _engine;
  const Recording& _recording;
  std::ostream& _out;
  std::ostream& _err;
  size_t _next = 0;          // the entry to read next
  uint64_t _framesLeft = 0;  // of the frame line being played
  float _seconds = 0;        // its real step
  uint64_t _framesRun = 0;
  bool _broken = false;                   // a line did not follow on
  std::vector<sdk::OrderedJson> _sounds;  // what this replay played, as written
  std::vector<uint64_t> _soundFrames;
  Connection _sound;
};

// Runs a replay headless to its end; returns its exit code.
int ReplayHeadless(Engine& engine, const Recording& recording, std::ostream& out,
                   std::ostream& err);

}  // namespace dh::app
