#include "app/scenario.h"

#include <optional>
#include <sstream>

#include "app/scenario_commands.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"

namespace dh::app {
namespace scenario {

int Context::Fail(int code, const std::string& message) const {
  err << "scenario line " << step->line << ": " << message << "\n";
  return code;
}

}  // namespace scenario

namespace {

using scenario::Command;

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = [] {
    std::vector<Command> all;
    scenario::AddGameCommands(all);
    scenario::AddInputCommands(all);
    scenario::AddSdkCommands(all);
    scenario::AddSoundCommands(all);
    return all;
  }();
  return commands;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

// The two-word commands that start with `word` ("store, ui" for "dump").
std::string SubcommandsOf(const std::string& word) {
  std::string list;
  for (const Command& command : Commands()) {
    const std::string_view name = command.name;
    if (name.starts_with(word + " "))
      list += (list.empty() ? "" : ", ") + std::string(name.substr(word.size() + 1));
  }
  return list;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The text after the first `count` words, without surrounding blanks.
std::string AfterWords(std::string_view text, size_t count) {
  constexpr const char* kBlanks = " \t\r";
  for (size_t i = 0; i < count; ++i) {
    const size_t start = text.find_first_not_of(kBlanks);
    const size_t end = text.find_first_of(kBlanks, start);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// Reads one line into `step`; returns the error, or empty when it is well formed.
std::string ReadStep(const std::string& line, ScenarioStep& step) {
  const std::vector<std::string> words = SplitWords(line);
  const Command* command = nullptr;
  size_t nameWords = 2;
  if (words.size() >= 2) command = FindCommand(words[0] + " " + words[1]);
  if (!command) {
    nameWords = 1;
    command = FindCommand(words[0]);
  }
  if (!command) {
    const std::string subcommands = SubcommandsOf(words[0]);
    if (!subcommands.empty()) return "usage: " + words[0] + " followed by one of: " + subcommands;
    return "unknown command \"" + words[0] + "\"";
  }
  step.command = command->name;
  step.words.assign(words.begin() + static_cast<long>(nameWords), words.end());
  step.rest = AfterWords(line, nameWords);
  return command->check(step);
}

}  // namespace

ParsedScenario ParseScenario(std::string_view text) {
  ParsedScenario parsed;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::istringstream in{std::string(text)};
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (const size_t comment = line.find('#'); comment != std::string::npos) line.resize(comment);
    if (SplitWords(line).empty()) continue;
    ScenarioStep step;
    step.line = lineNumber;
    if (const std::string error = ReadStep(line, step); !error.empty()) {
      parsed.error = "scenario line " + std::to_string(lineNumber) + ": " + error;
      parsed.steps.clear();
      return parsed;
    }
    parsed.steps.push_back(std::move(step));
  }
  return parsed;
}

struct ScenarioRun::State {
  std::vector<ScenarioStep> steps;
  size_t next = 0;
  scenario::Context context;
  bool ended = false;
};

ScenarioRun::ScenarioRun(Engine& engine, std::vector<ScenarioStep> steps, std::ostream& out,
                         std::ostream& err)
    : _state(new State{std::move(steps), 0, {engine, out, err, nullptr, {}}}) {}

ScenarioRun::~ScenarioRun() = default;

bool ScenarioRun::NextFrame() {
  State& state = *_state;
  scenario::Context& context = state.context;
  if (state.ended) return false;
  while (!context.engine.QuitRequested()) {
    if (context.framesOwed > 0) {
      --context.framesOwed;
      return true;
    }
    if (state.next == state.steps.size()) break;
    const ScenarioStep& step = state.steps[state.next++];
    context.step = &step;
    if (const int code = FindCommand(step.command)->run(context, step); code != kScenarioPassed) {
      _exitCode = code;
      state.ended = true;
      context.out.flush();
      return false;
    }
  }
  state.ended = true;
  context.out.flush();
  _exitCode = context.engine.QuitRequested() ? context.engine.ExitCode() : kScenarioPassed;
  return false;
}

int RunScenario(Engine& engine, const std::vector<ScenarioStep>& steps, std::ostream& out,
                std::ostream& err) {
  ScenarioRun run(engine, steps, out, err);
  while (run.NextFrame()) engine.Frame(scenario::kFrameSeconds);
  return run.ExitCode();
}

std::optional<std::vector<ScenarioStep>> LoadScenarioFile(const std::string& path,
                                                          std::ostream& err) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(path, file_limits::kScript, error);
  if (!text) {
    err << "scenario: cannot read " << path << ": " << error << "\n";
    return std::nullopt;
  }
  ParsedScenario parsed = ParseScenario(*text);
  if (!parsed.error.empty()) {
    err << parsed.error << "\n";
    return std::nullopt;
  }
  return std::move(parsed.steps);
}

int RunScenarioFile(Engine& engine, const std::string& path, std::ostream& out, std::ostream& err) {
  const auto steps = LoadScenarioFile(path, err);
  return steps ? RunScenario(engine, *steps, out, err) : kScenarioMalformed;
}

}  // namespace dh::app
