#pragma once
// What every scenario command shares: the run's context and the (check, run)
// pair each command is made of. Commands are grouped by what they drive:
// the clock, store and scenes (scenario_game.cpp), the interface and input
// (scenario_input.cpp), the SDK stand-ins (scenario_sdk.cpp), the sound
// (scenario_sound.cpp).

#include <charconv>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "app/scenario.h"

namespace dh {
class Engine;
}

namespace dh::app::scenario {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// The whole text is one number (finite, for floating point).
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  if constexpr (std::is_floating_point_v<T>)
    if (ec == std::errc() && !std::isfinite(out)) return false;
  return ec == std::errc() && ptr == end;
}

struct Context {
  Engine& engine;
  std::ostream& out;
  std::ostream& err;
  const ScenarioStep* step = nullptr;

  // The joystick finger of `stick`: whether it is down (learnt from the
  // joystick at the first `stick` of the run) and where it went down.
  struct Stick {
    bool known = false;
    bool held = false;
    glm::vec2 origin{0.0f};
  } stick;

  // Frames of 1/60 s to run before the next command.
  long long framesOwed = 0;

  // Writes "scenario line N: message" and returns `code`.
  int Fail(int code, const std::string& message) const;
  // Runs frames of 1/60 s (until done or the game asks to quit) before the
  // next command.
  void RunFrames(long long frames) { framesOwed += frames; }
};

// The error of a malformed step, or empty when it is well formed.
using Check = std::function<std::string(const ScenarioStep&)>;
// Runs a step; returns a ScenarioExit code.
using Action = std::function<int(Context&, const ScenarioStep&)>;

struct Command {
  const char* name;  // one word ("wait") or two ("dump store")
  Check check;
  Action run;
};

void AddGameCommands(std::vector<Command>& commands);
void AddInputCommands(std::vector<Command>& commands);
void AddSdkCommands(std::vector<Command>& commands);
void AddSoundCommands(std::vector<Command>& commands);

}  // namespace dh::app::scenario
