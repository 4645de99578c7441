#include "app/scenario.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"

namespace dh::app {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return false;
  return ec == std::errc() && ptr == end;
}

// --- The run ---

struct Context {
  Engine& engine;
  std::ostream& out;
  std::ostream& err;
  const ScenarioStep* step = nullptr;

  int Fail(int code, const std::string& message) const {
    err << "scenario line " << step->line << ": " << message << "\n";
    return code;
  }
};

void RunFrames(Context& context, long long frames) {
  for (long long i = 0; i < frames && !context.engine.QuitRequested(); ++i)
    context.engine.Frame(kFrameSeconds);
}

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
  return StoredJson(value).dump();
}

int DumpStore(Context& context) {
  Json all = Json::object();
  if (const KeyValueStore* store = KeyValueStore::Current())
    for (const auto& [key, value] : store->Snapshot()) all[key] = StoredJson(value);
  context.out << all.dump() << "\n";
  return kScenarioPassed;
}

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

constexpr const char* kAbsent = "<absent>";

int ExpectStore(Context& context, const std::string& key, const std::string& expected) {
  const KeyValueStore* store = KeyValueStore::Current();
  std::optional<StoredValue> stored;
  if (store)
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

// --- The commands: how each is checked before the run and what it does ---

using Check = std::function<std::string(const ScenarioStep&)>;  // the error, or empty
using Action = std::function<int(Context&, const ScenarioStep&)>;

struct Command {
  const char* name;
  Check check;
  Action run;
};

std::string CheckWait(const ScenarioStep& step) {
  double seconds = 0;
  if (step.words.size() != 1 || !ParseNumber(step.words[0], seconds) || seconds < 0)
    return "usage: wait SECONDS (a number of seconds, 0 or more)";
  return {};
}

int RunWait(Context& context, const ScenarioStep& step) {
  double seconds = 0;
  ParseNumber(step.words[0], seconds);
  long long frames = std::llround(seconds / kFrameSeconds);
  if (seconds > 0 && frames == 0) frames = 1;
  RunFrames(context, frames);
  return kScenarioPassed;
}

std::string CheckFrames(const ScenarioStep& step) {
  long long frames = 0;
  if (step.words.size() != 1 || !ParseNumber(step.words[0], frames) || frames < 0)
    return "usage: frames N (a whole number, 0 or more)";
  return {};
}

int RunFramesCommand(Context& context, const ScenarioStep& step) {
  long long frames = 0;
  ParseNumber(step.words[0], frames);
  RunFrames(context, frames);
  return kScenarioPassed;
}

std::string CheckDump(const ScenarioStep& step) {
  if (step.words.size() == 1 && step.words[0] == "store") return {};
  return "usage: dump store";
}

int RunDump(Context& context, const ScenarioStep&) { return DumpStore(context); }

std::string CheckExpect(const ScenarioStep& step) {
  if (step.words.size() >= 3 && step.words[0] == "store") return {};
  if (step.words.size() == 2 && step.words[0] == "scene") return {};
  return "usage: expect store KEY VALUE, or expect scene NAME";
}

// The text after the first `count` words of `text`, trimmed.
std::string AfterWords(std::string_view text, int count) {
  for (int i = 0; i < count; ++i) {
    const size_t start = text.find_first_not_of(" \t");
    const size_t end = text.find_first_of(" \t", start);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  return Trim(text);
}

// The expected value is everything after the key, so texts may hold blanks.
std::string ExpectedValue(const ScenarioStep& step) { return AfterWords(step.rest, 2); }

int ExpectScene(Context& context, const std::string& expected) {
  const std::string& active = SceneManager::ActiveSceneName();
  if (active == expected) return kScenarioPassed;
  return context.Fail(kScenarioExpectationFailed,
                      "scene is \"" + active + "\", expected \"" + expected + "\"");
}

int RunExpect(Context& context, const ScenarioStep& step) {
  if (step.words[0] == "scene") return ExpectScene(context, step.words[1]);
  return ExpectStore(context, step.words[1], ExpectedValue(step));
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"wait", CheckWait, RunWait},
      {"frames", CheckFrames, RunFramesCommand},
      {"dump", CheckDump, RunDump},
      {"expect", CheckExpect, RunExpect},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace

ParsedScenario ParseScenario(std::string_view text) {
  ParsedScenario parsed;
  std::istringstream in{std::string(text)};
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (const size_t comment = line.find('#'); comment != std::string::npos) line.resize(comment);
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    ScenarioStep step;
    step.line = lineNumber;
    step.command = words.front();
    step.words.assign(words.begin() + 1, words.end());
    step.rest = AfterWords(line, 1);
    const Command* command = FindCommand(step.command);
    const std::string error =
        command ? command->check(step) : "unknown command \"" + step.command + "\"";
    if (!error.empty()) {
      parsed.error = "scenario line " + std::to_string(lineNumber) + ": " + error;
      parsed.steps.clear();
      return parsed;
    }
    parsed.steps.push_back(std::move(step));
  }
  return parsed;
}

int RunScenario(Engine& engine, const std::vector<ScenarioStep>& steps, std::ostream& out,
                std::ostream& err) {
  Context context{engine, out, err};
  for (const ScenarioStep& step : steps) {
    if (engine.QuitRequested()) break;
    context.step = &step;
    if (const int code = FindCommand(step.command)->run(context, step); code != kScenarioPassed)
      return code;
  }
  out.flush();
  return engine.QuitRequested() ? engine.ExitCode() : kScenarioPassed;
}

int RunScenarioFile(Engine& engine, const std::string& path, std::ostream& out, std::ostream& err) {
  std::ifstream file(path);
  if (!file) {
    err << "scenario: cannot read " << path << "\n";
    return kScenarioMalformed;
  }
  std::ostringstream text;
  text << file.rdbuf();
  const ParsedScenario parsed = ParseScenario(text.str());
  if (!parsed.error.empty()) {
    err << parsed.error << "\n";
    return kScenarioMalformed;
  }
  return RunScenario(engine, parsed.steps, out, err);
}

}  // namespace dh::app
