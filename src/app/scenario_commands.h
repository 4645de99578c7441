#pragma once
// What every scenario command shares: the run's context and the (check, run)
// pair each command is made of, and the conditions that `expect` checks once
// and `wait until` frame by frame. Commands and conditions are grouped by
// what they drive: the clock, store and scenes (scenario_game.cpp), the play
// itself (scenario_play.cpp), the interface and input (scenario_input.cpp),
// the SDK stand-ins (scenario_sdk.cpp), the sound (scenario_sound.cpp).

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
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
  // The step asks to run again after the frames it owes (`wait until`,
  // checking its condition before each frame), and how many it has waited.
  bool again = false;
  long long framesWaited = 0;

  // Events are matched in the order they were sent: the number of event
  // lines an `expect event` has passed over.
  size_t eventsMatched = 0;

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

// The check of a command that takes no arguments.
inline std::string CheckNoArguments(const ScenarioStep& step) {
  return step.words.empty() ? "" : "usage: " + step.command + " (no arguments)";
}

struct Command {
  std::string name;  // one word ("wait") or two ("dump store")
  Check check;
  Action run;
  // It changes the game other than through input (the store, the SDK
  // settings, the clock): a session recording keeps the step as written.
  bool changesGame = false;
};

// What a condition found: met, or what was found instead.
struct Verdict {
  bool met = false;
  std::string why;
  int code = kScenarioExpectationFailed;  // an `expect` that is not met ends with this
};
inline Verdict Met() { return {true, {}, kScenarioPassed}; }
inline Verdict NotMet(std::string why, int code = kScenarioExpectationFailed) {
  return {false, std::move(why), code};
}

// A condition on the game ("store", "ui"...): `expect NAME ARGUMENTS` tests
// it once, `wait until NAME ARGUMENTS` after every frame until it holds. The
// step a condition sees holds its arguments only.
struct Condition {
  std::string name;
  Check check;
  std::function<Verdict(Context&, const ScenarioStep&)> test;
};

void AddGameCommands(std::vector<Command>& commands);
void AddPlayCommands(std::vector<Command>& commands);
void AddInputCommands(std::vector<Command>& commands);
void AddSdkCommands(std::vector<Command>& commands);
void AddSoundCommands(std::vector<Command>& commands);

void AddGameConditions(std::vector<Condition>& conditions);
void AddPlayConditions(std::vector<Condition>& conditions);
void AddInputConditions(std::vector<Condition>& conditions);
void AddSdkConditions(std::vector<Condition>& conditions);
void AddSoundConditions(std::vector<Condition>& conditions);

// --- Shared readers ---

// The step's text after its first `count` argument words, trimmed: a value
// that may hold blanks ("expect store Name a b").
std::string TextAfter(const ScenarioStep& step, size_t count);
// A text value as written, or the string of a JSON string ("\"a b\"").
std::string UnquotedText(const std::string& text);
// A text as a JSON string, for messages (invalid UTF-8 shows as U+FFFD).
std::string Quoted(const std::string& text);

// The comparisons of `expect store` and `expect game`.
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
std::optional<Comparison> ComparisonOf(std::string_view word);
const char* ComparisonText(Comparison comparison);
bool Compare(double a, Comparison comparison, double b);
// " > 3", or " 3" for equality, for messages.
std::string Expected(Comparison comparison, const std::string& value);

}  // namespace dh::app::scenario
