// Scenario commands on the game's clocks, its store and its scenes.

#include <optional>

#include "app/scenario_commands.h"
#include "app/session_clock.h"
#include "flow/local_clock.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace dh::app::scenario {
namespace {

// --- wait, frames ---

// One day of game: longer than any scenario needs, and far inside what a
// frame count holds, so a typo such as "wait 1e300" is refused, not run as 0.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
// 86400 seconds at 60 frames each make 5184000. The usage texts of CheckWait and CheckFrames spell
// both limits out by hand, so a new limit has to be written there too.
constexpr long long kMaxFrames = static_cast<long long>(kMaxWaitSeconds * 60);

// Only the form is judged here, before any command runs. ParseNumber takes the whole word or
// nothing, so "5s" and "inf" are refused along with negative numbers.
std::string CheckWait(const ScenarioStep& step) {
  double seconds = 0;
  if (step.words.size() != 1 || !ParseNumber(step.words[0], seconds) || seconds < 0 ||
      seconds > kMaxWaitSeconds)
    return "usage: wait SECONDS (a number of seconds from 0 to 86400)";
  return {};
}

int RunWait(Context& context, const ScenarioStep& step) {
  double seconds = 0;
  // The result is ignored because CheckWait has already parsed the same word; the other Run
  // functions rely on their checks in the same way.
  ParseNumber(step.words[0], seconds);
  long long frames = std::llround(seconds / kFrameSeconds);
  // "wait 0.001" is 0.06 of a frame and would round to none. A wait above zero owes at least one
  // frame; only "wait 0" owes nothing.
  if (seconds > 0 && frames == 0) frames = 1;
  context.RunFrames(frames);
  return kScenarioPassed;
}

std::string CheckFrames(const ScenarioStep& step) {
  long long frames = 0;
  if (step.words.size() != 1 || !ParseNumber(step.words[0], frames) || frames < 0 ||
      frames > kMaxFrames)
    return "usage: frames N (a whole number from 0 to 5184000)";
  return {};
}

// Nothing runs inside this call: the count is added to framesOwed, and those frames come before
// the next command.
int RunFramesCommand(Context& context, const ScenarioStep& step) {
  long long frames = 0;
  ParseNumber(step.words[0], frames);
  context.RunFrames(frames);
  return kScenarioPassed;
}

// --- dump store, expect store ---

// A stored float as the shortest text that reads back as the same float.
std::string FloatText(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

Json StoredJson(const StoredValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return *i;
  if (auto* f = std::get_if<float>(&value)) return std::stod(FloatText(*f));
  return std::get<std::string>(value);
}

// For messages: a text value comes out as a JSON string, in quotes, so the text "5" can be told
// from the int 5.
std::string StoredText(const StoredValue& value) {
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f);
  return DumpJson(StoredJson(value));
}

// With no store open this still writes one line, an empty object, and passes.
int RunDumpStore(Context& context, const ScenarioStep&) {
  Json all = Json::object();
  if (const KeyValueStore* store = KeyValueStore::Current())
    for (const auto& [key, value] : store->Snapshot()) all[key] = StoredJson(value);
  context.out << DumpJson(all) << "\n";
  return kScenarioPassed;
}

// Serves both ways: a script writes it as the expected value, and messages print it for a key that
// is not stored.
constexpr const char* kAbsent = "<absent>";

// Empty both when no store is open and when the key is missing; callers treat the two alike. The
// value is returned as a copy, so it outlives the snapshot it was found in.
std::optional<StoredValue> StoredOf(const std::string& key) {
  const KeyValueStore* store = KeyValueStore::Current();
  if (!store || !store->Contains(key)) return std::nullopt;
  for (const auto& [k, value] : store->Snapshot())
    if (k == key) return value;
  return std::nullopt;
}

// `expect store KEY [OP] VALUE`: the key, the comparison and the value text.
struct StoreExpectation {
  std::string key;
  Comparison comparison = Comparison::Equal;
  std::string value;
};

// The operator is optional and counts only when a value follows it. "Name < 5" compares with 5,
// "Name a b" expects the text "a b", and "Name =" expects the text "=". A value that itself begins
// with an operator word needs one written before it: "Name = < 5". The step must have at least one
// word.
StoreExpectation ReadStoreExpectation(const ScenarioStep& step) {
  StoreExpectation e{step.words[0], Comparison::Equal, {}};
  if (step.words.size() >= 3)
    if (const auto comparison = ComparisonOf(step.words[1])) {
      e.comparison = *comparison;
      e.value = TextAfter(step, 2);
      return e;
    }
  e.value = TextAfter(step, 1);
  return e;
}

// The ordering comparisons need numbers; equality also works on text and on <absent>.
bool Orders(Comparison c) { return c != Comparison::Equal && c != Comparison::NotEqual; }

std::string CheckStoreCondition(const ScenarioStep& step) {
  const std::string usage =
      "usage: " + step.command + " KEY [=|!=|<|<=|>|>=] VALUE (VALUE may be <absent>)";
  if (step.words.size() < 2) return usage;
  const StoreExpectation e = ReadStoreExpectation(step);
  double number = 0;
  if (e.value.empty()) return usage;
  // The stored type is unknown before the run, but an ordering needs a number whatever the key
  // holds. This also refuses "KEY < <absent>".
  if (Orders(e.comparison) && !ParseNumber(e.value, number))
    return std::string(ComparisonText(e.comparison)) + " needs a number, got " + e.value;
  return {};
}

// Whether the stored value stands in the comparison to the expected text. An
// int key is equal only to a whole number; a text key is only equal or not.
bool StoredHolds(const StoredValue& stored, Comparison comparison, const std::string& expected) {
  if (auto* i = std::get_if<int32_t>(&stored)) {
    int32_t whole = 0;
    double number = 0;
    // One expression serves both operators: the inner test says whether the values are equal, and
    // the outer one flips it for !=. With 5 stored, "= 5.0" fails and "!= 5.0" holds, because 5.0
    // does not parse as an int. Orderings below do accept fractions, so "> 4.5" holds.
    if (!Orders(comparison))
      return (ParseNumber(expected, whole) && whole == *i) == (comparison == Comparison::Equal);
    return ParseNumber(expected, number) && Compare(*i, comparison, number);
  }
  // The expected text is read as a float too, so "= 0.1" matches a stored 0.1f; read as a double
  // it would differ slightly. Text that is no number meets neither = nor !=.
  if (auto* f = std::get_if<float>(&stored)) {
    float value = 0;
    return ParseNumber(expected, value) && Compare(*f, comparison, value);
  }
  // The check lets "KEY > 3" through without knowing the type, so a text key can arrive here with
  // an ordering. It is then not met, rather than compared as text.
  if (Orders(comparison)) return false;
  return (UnquotedText(expected) == std::get<std::string>(stored)) ==
         (comparison == Comparison::Equal);
}

Verdict TestStore(Context&, const ScenarioStep& step) {
  const StoreExpectation e = ReadStoreExpectation(step);
  const std::optional<StoredValue> stored = StoredOf(e.key);
  const std::string expected = "expected " + Expected(e.comparison, e.value);
  // "= <absent>" holds when nothing is stored, "!= <absent>" when something is. The raw text is
  // compared, so a script that means a stored text of that spelling writes it in quotes and falls
  // through to StoredHolds.
  if (e.value == kAbsent && !Orders(e.comparison)) {
    if (stored.has_value() == (e.comparison == Comparison::NotEqual)) return Met();
    return NotMet("store \"" + e.key + "\" is " + (stored ? StoredText(*stored) : kAbsent) + ", " +
                  expected);
  }
  // A missing key meets no comparison with a value, not even "!= 5".
  if (!stored) return NotMet("store \"" + e.key + "\" is absent, " + expected);
  if (StoredHolds(*stored, e.comparison, e.value)) return Met();
  return NotMet("store \"" + e.key + "\" is " + StoredText(*stored) + ", " + expected);
}

// --- set store KEY int|float|text VALUE ---

std::string CheckSetStore(const ScenarioStep& step) {
  const char* usage = "usage: set store KEY int|float|text VALUE";
  if (step.words.size() < 3) return usage;
  const std::string& type = step.words[1];
  const std::string value = TextAfter(step, 2);
  int32_t whole = 0;
  float number = 0;
  // from_chars reports overflow, so 2147483648 is refused here, as is 1.5. An unknown type skips
  // both number tests and gets the usage text below.
  if (type == "int" && !ParseNumber(value, whole))
    return "set store: int needs a whole number from -2147483648 to 2147483647, got " + value;
  if (type == "float" && !ParseNumber(value, number))
    return "set store: float needs a finite number, got " + value;
  if (type != "int" && type != "float" && type != "text") return usage;
  return {};
}

int RunSetStore(Context& context, const ScenarioStep& step) {
  KeyValueStore* store = KeyValueStore::Current();
  // Whether a store is open is known only at run time, so this cannot be part of CheckSetStore.
  if (!store) return context.Fail(kScenarioMalformed, "set store: no store is open");
  const std::string& key = step.words[0];
  const std::string& type = step.words[1];
  const std::string value = TextAfter(step, 2);
  if (type == "int") {
    int32_t whole = 0;
    ParseNumber(value, whole);
    store->WriteInt(key, whole);
  } else if (type == "float") {
    float number = 0;
    ParseNumber(value, number);
    store->WriteFloat(key, number);
  } else {
    // The quoted form is the way to store an empty text or blanks at the ends, since the step's
    // text is trimmed.
    store->WriteString(key, UnquotedText(value));
  }
  // On disk before the next frame, as the game's own balance changes are.
  if (!store->Commit())
    return context.Fail(kScenarioMalformed, "set store: the store cannot commit");
  return kScenarioPassed;
}

// --- set clock, set timescale ---

std::string CheckSetClock(const ScenarioStep& step) {
  // The date and the time are two words, so the whole argument text is parsed rather than
  // words[0].
  if (LocalClock::ParseInvariant(step.rest)) return {};
  return "usage: set clock YYYY-MM-DD HH:MM:SS (the local date and time)";
}

int RunSetClock(Context&, const ScenarioStep& step) {
  // CheckSetClock accepted this same text, which is what allows the dereference without a test.
  FollowEngineClock(*LocalClock::ParseInvariant(step.rest));
  return kScenarioPassed;
}

// Faster than this, one frame's physics steps would take longer than the
// frame: the game would stall, not speed up.
constexpr float kMaxTimeScale = 100.0f;

// 0 is a valid scale. Frames owed by `wait` are still counted then, so a script can wait at scale
// 0 and set the scale back afterwards.
std::string CheckSetTimeScale(const ScenarioStep& step) {
  float scale = 0;
  if (step.words.size() == 1 && ParseNumber(step.words[0], scale) && scale >= 0 &&
      scale <= kMaxTimeScale)
    return {};
  return "usage: set timescale SCALE (from 0 to 100; 1 is normal speed)";
}

int RunSetTimeScale(Context&, const ScenarioStep& step) {
  float scale = 1;
  ParseNumber(step.words[0], scale);
  Time::SetTimeScale(scale);
  return kScenarioPassed;
}

// --- expect scene ---

std::string CheckSceneCondition(const ScenarioStep& step) {
  // The name is a single word, so a scene with a blank in its name cannot be written.
  return step.words.size() == 1 ? "" : "usage: " + step.command + " NAME";
}

Verdict TestScene(Context&, const ScenarioStep& step) {
  const std::string& active = SceneManager::ActiveSceneName();
  if (active == step.words[0]) return Met();
  return NotMet("scene is \"" + active + "\", expected \"" + step.words[0] + "\"");
}

}  // namespace

// The trailing `true` is changesGame, which has a recording keep the step. `wait`, `frames` and
// `dump store` leave it false.
void AddGameCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {
                                      {"wait", CheckWait, RunWait},
                                      {"frames", CheckFrames, RunFramesCommand},
                                      {"dump store", CheckNoArguments, RunDumpStore},
                                      {"set store", CheckSetStore, RunSetStore, true},
                                      {"set clock", CheckSetClock, RunSetClock, true},
                                      {"set timescale", CheckSetTimeScale, RunSetTimeScale, true},
                                  });
}

void AddGameConditions(std::vector<Condition>& conditions) {
  conditions.insert(conditions.end(), {
                                          {"store", CheckStoreCondition, TestStore},
                                          {"scene", CheckSceneCondition, TestScene},
                                      });
}

}  // namespace dh::app::scenario
