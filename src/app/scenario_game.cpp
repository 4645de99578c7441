// Scenario commands on the game's clock, its store and its scenes.

#include <optional>

#include "app/scenario_commands.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"

namespace dh::app::scenario {
namespace {

// --- wait, frames ---

// One day of game: longer than any scenario needs, and far inside what a
// frame count holds, so a typo such as "wait 1e300" is refused, not run as 0.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
constexpr long long kMaxFrames = static_cast<long long>(kMaxWaitSeconds * 60);

std::string CheckWait(const ScenarioStep& step) {
  double seconds = 0;
  if (step.words.size() != 1 || !ParseNumber(step.words[0], seconds) || seconds < 0 ||
      seconds > kMaxWaitSeconds)
    return "usage: wait SECONDS (a number of seconds from 0 to 86400)";
  return {};
}

int RunWait(Context& context, const ScenarioStep& step) {
  double seconds = 0;
  ParseNumber(step.words[0], seconds);
  long long frames = std::llround(seconds / kFrameSeconds);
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
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

Json StoredJson(const StoredValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return *i;
  if (auto* f = std::get_if<float>(&value)) return std::stod(FloatText(*f));
  return std::get<std::string>(value);
}

std::string StoredText(const StoredValue& value) {
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f);
  return DumpJson(StoredJson(value));
}

std::string CheckNoArguments(const ScenarioStep& step) {
  return step.words.empty() ? "" : "usage: " + step.command + " (no arguments)";
}

int RunDumpStore(Context& context, const ScenarioStep&) {
  Json all = Json::object();
  if (const KeyValueStore* store = KeyValueStore::Current())
    for (const auto& [key, value] : store->Snapshot()) all[key] = StoredJson(value);
  context.out << DumpJson(all) << "\n";
  return kScenarioPassed;
}

constexpr const char* kAbsent = "<absent>";

// Whether the expected text names the stored value.
bool StoredEquals(const StoredValue& stored, const std::string& expected) {
  if (auto* i = std::get_if<int32_t>(&stored)) {
    int32_t value = 0;
    return ParseNumber(expected, value) && value == *i;
  }
  if (auto* f = std::get_if<float>(&stored)) {
    float value = 0;
    return ParseNumber(expected, value) && value == *f;
  }
  const std::string& text = std::get<std::string>(stored);
  if (!expected.empty() && expected.front() == '"') {
    const std::optional<Json> quoted = JsonUtility::Parse(expected, "expected text");
    return quoted && quoted->is_string() && quoted->get<std::string>() == text;
  }
  return expected == text;
}

std::string CheckExpectStore(const ScenarioStep& step) {
  return step.words.size() >= 2 ? "" : "usage: expect store KEY VALUE";
}

// The expected value is everything after the key, so texts may hold blanks.
std::string ExpectedValue(const ScenarioStep& step) {
  const std::string& rest = step.rest;
  const size_t keyEnd = rest.find_first_of(" \t");
  const size_t value = rest.find_first_not_of(" \t", keyEnd);
  return value == std::string::npos ? std::string() : rest.substr(value);
}

int RunExpectStore(Context& context, const ScenarioStep& step) {
  const std::string& key = step.words[0];
  const std::string expected = ExpectedValue(step);
  std::optional<StoredValue> stored;
  if (const KeyValueStore* store = KeyValueStore::Current())
    for (const auto& [k, value] : store->Snapshot())
      if (k == key) stored = value;
  if (!stored) {
    if (expected == kAbsent) return kScenarioPassed;
    return context.Fail(kScenarioExpectationFailed,
                        "store \"" + key + "\" is absent, expected " + expected);
  }
  if (expected != kAbsent && StoredEquals(*stored, expected)) return kScenarioPassed;
  return context.Fail(kScenarioExpectationFailed,
                      "store \"" + key + "\" is " + StoredText(*stored) + ", expected " + expected);
}

// --- expect scene ---

std::string CheckExpectScene(const ScenarioStep& step) {
  return step.words.size() == 1 ? "" : "usage: expect scene NAME";
}

int RunExpectScene(Context& context, const ScenarioStep& step) {
  const std::string& active = SceneManager::ActiveSceneName();
  if (active == step.words[0]) return kScenarioPassed;
  return context.Fail(kScenarioExpectationFailed,
                      "scene is \"" + active + "\", expected \"" + step.words[0] + "\"");
}

}  // namespace

void AddGameCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {
                                      {"wait", CheckWait, RunWait},
                                      {"frames", CheckFrames, RunFramesCommand},
                                      {"dump store", CheckNoArguments, RunDumpStore},
                                      {"expect store", CheckExpectStore, RunExpectStore},
                                      {"expect scene", CheckExpectScene, RunExpectScene},
                                  });
}

}  // namespace dh::app::scenario
