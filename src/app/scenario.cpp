/*
 * Parses scenario text into steps and plays them against the engine, one frame at a time.
 * ParseScenario looks each line up in the command table and lets the command check its arguments,
 * so a malformed script is refused before any step runs. ScenarioRun then runs the steps in order:
 * a command that needs game time asks for frames through the shared Context, and NextFrame hands
 * control back to the caller once for each of them. The conditions feed the same table twice, as
 * "expect" commands and as what "wait until" polls.
 */
#include "app/scenario.h"

#include <optional>
#include <sstream>

#include "app/scenario_commands.h"
#include "app/session_recorder.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/json.h"

namespace dh::app {
namespace scenario {

// Needs context.step to point at the running step, which NextFrame sets before each command.
// Returning the code lets a command report and fail in one statement.
int Context::Fail(int code, const std::string& message) const {
  err << "scenario line " << step->line << ": " << message << "\n";
  return code;
}

std::optional<Comparison> ComparisonOf(std::string_view word) {
  static constexpr std::pair<std::string_view, Comparison> kWords[] = {
      {"=", Comparison::Equal},          {"==", Comparison::Equal},
      {"!=", Comparison::NotEqual},      {"<", Comparison::Less},
      {"<=", Comparison::LessOrEqual},   {">", Comparison::Greater},
      {">=", Comparison::GreaterOrEqual}};
  // Whole words are compared, so the order of the table does not matter and "<=" is never taken
  // for "<".
  for (const auto& [text, comparison] : kWords)
    if (word == text) return comparison;
  return std::nullopt;
}

const char* ComparisonText(Comparison comparison) {
  switch (comparison) {
    case Comparison::Equal: return "=";
    case Comparison::NotEqual: return "!=";
    case Comparison::Less: return "<";
    case Comparison::LessOrEqual: return "<=";
    case Comparison::Greater: return ">";
    case Comparison::GreaterOrEqual: return ">=";
  }
  return "=";
}

bool Compare(double a, Comparison comparison, double b) {
  switch (comparison) {
    case Comparison::Equal: return a == b;
    case Comparison::NotEqual: return a != b;
    case Comparison::Less: return a < b;
    case Comparison::LessOrEqual: return a <= b;
    case Comparison::Greater: return a > b;
    case Comparison::GreaterOrEqual: return a >= b;
  }
  return false;
}

// Equality is left unsaid: a value of 3 reads "3" when it must be equal and "< 3" when it must be
// less.
std::string Expected(Comparison comparison, const std::string& value) {
  if (comparison == Comparison::Equal) return value;
  return std::string(ComparisonText(comparison)) + " " + value;
}

// Text that opens with a quote is read as a JSON string, so escapes work and blanks at its ends
// survive. If it does not parse as one, it is returned as it was written, quote included.
std::string UnquotedText(const std::string& text) {
  if (text.empty() || text.front() != '"') return text;
  const std::optional<Json> quoted = JsonUtility::Parse(text, "a quoted text");
  return quoted && quoted->is_string() ? quoted->get<std::string>() : text;
}

std::string Quoted(const std::string& text) { return DumpJson(Json(text)); }

}  // namespace scenario

namespace {

using scenario::Command;
using scenario::Condition;
using scenario::Verdict;

// Built on the first call and not changed afterwards. FindCondition and ExpectCommand hand out
// pointers and references into this vector, so nothing may be added to it later.
const std::vector<Condition>& Conditions() {
  static const std::vector<Condition> conditions = [] {
    std::vector<Condition> all;
    scenario::AddGameConditions(all);
    scenario::AddPlayConditions(all);
    scenario::AddInputConditions(all);
    scenario::AddSdkConditions(all);
    scenario::AddSoundConditions(all);
    return all;
  }();
  return conditions;
}

const Condition* FindCondition(std::string_view name) {
  for (const Condition& condition : Conditions())
    if (name == condition.name) return &condition;
  return nullptr;
}

// --- expect CONDITION, wait until CONDITION [timeout S] ---

// How long `wait until` waits when the step does not say, and at most: a
// day of game, far inside what a frame count holds.
constexpr double kDefaultTimeoutSeconds = 60.0;
constexpr double kMaxTimeoutSeconds = 24 * 60 * 60;

std::string ConditionNames() {
  std::string names;
  for (const Condition& condition : Conditions())
    names += (names.empty() ? "" : ", ") + condition.name;
  return names;
}

// The condition part of a `wait until` step: its name, and a step of its
// own arguments without the trailing "timeout S".
struct Awaited {
  const Condition* condition = nullptr;
  ScenarioStep step;
  double timeout = kDefaultTimeoutSeconds;
};

// Splits the arguments into a condition, its own step and a timeout. For a condition X, "X a
// timeout 10" gives the condition X, the words {a}, the rest "a" and 10 seconds; without the last
// two words the default timeout stands. The inner step looks just like one parsed for "expect X",
// so the same check and test serve both.
std::optional<Awaited> ReadAwaited(const ScenarioStep& step, std::string& error) {
  Awaited awaited;
  std::vector<std::string> words = step.words;
  // Only the last word but one can introduce a timeout; the same word anywhere else stays an
  // argument of the condition.
  if (words.size() >= 2 && words[words.size() - 2] == "timeout") {
    if (!scenario::ParseNumber(words.back(), awaited.timeout) || awaited.timeout < 0 ||
        awaited.timeout > kMaxTimeoutSeconds) {
      error = "timeout needs a number of seconds from 0 to 86400";
      return std::nullopt;
    }
    words.resize(words.size() - 2);
  }
  if (words.empty() || !(awaited.condition = FindCondition(words[0]))) {
    error = "usage: wait until CONDITION [timeout SECONDS], a condition of: " + ConditionNames();
    return std::nullopt;
  }
  awaited.step.line = step.line;
  awaited.step.command = step.command + " " + words[0];
  awaited.step.words.assign(words.begin() + 1, words.end());
  // The rest is cut from the original text rather than joined from the words, which keeps the
  // blanks inside it as typed. The last "timeout" is the one to cut at, since an argument may hold
  // the word too.
  std::string rest = scenario::TextAfter(step, 1);
  if (words.size() < step.words.size())  // without " timeout S"
    rest = rest.substr(0, rest.rfind("timeout"));
  // With nothing but blanks left, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // rest becomes empty.
  awaited.step.rest = rest.substr(0, rest.find_last_not_of(" \t") + 1);
  return awaited;
}

std::string CheckWaitUntil(const ScenarioStep& step) {
  std::string error;
  const std::optional<Awaited> awaited = ReadAwaited(step, error);
  return awaited ? awaited->condition->check(awaited->step) : error;
}

// Checks the condition before each frame: met, the step is done; not met,
// it asks for one frame and to run again after it, until the timeout.
int RunWaitUntil(scenario::Context& context, const ScenarioStep& step) {
  std::string error;
  // Dereferenced without a test because CheckWaitUntil has already read the same step successfully
  // while parsing.
  const Awaited awaited = *ReadAwaited(step, error);
  const long long frames = std::llround(awaited.timeout / scenario::kFrameSeconds);
  const Verdict verdict = awaited.condition->test(context, awaited.step);
  const long long waited = context.framesWaited;
  // Cleared before either way out, so that the next wait starts from zero; only the path that
  // waits on puts the count back.
  context.framesWaited = 0;
  if (verdict.met) return kScenarioPassed;
  // The condition is tested before the limit, so it may still be met after the very last frame. A
  // timeout of 0 tests once and plays no frame.
  if (waited >= frames) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", awaited.timeout);
    return context.Fail(kScenarioExpectationFailed,
                        "waited " + std::string(seconds) + " s: " + verdict.why);
  }
  context.framesWaited = waited + 1;
  context.RunFrames(1);
  context.again = true;
  return kScenarioPassed;
}

Command ExpectCommand(const Condition& condition) {
  // The lambda keeps a reference to the condition, which must therefore be an element of
  // Conditions() and not a copy.
  return {"expect " + condition.name, condition.check,
          [&condition](scenario::Context& context, const ScenarioStep& step) {
            const Verdict verdict = condition.test(context, step);
            return verdict.met ? kScenarioPassed : context.Fail(verdict.code, verdict.why);
          }};
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = [] {
    std::vector<Command> all;
    scenario::AddGameCommands(all);
    scenario::AddPlayCommands(all);
    scenario::AddInputCommands(all);
    scenario::AddSdkCommands(all);
    scenario::AddSoundCommands(all);
    // Each condition becomes a command of its own, so "expect X" is found by the ordinary two-word
    // lookup and a misspelt condition already fails in parsing.
    for (const Condition& condition : Conditions()) all.push_back(ExpectCommand(condition));
    all.push_back({"wait until", CheckWaitUntil, RunWaitUntil});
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
  // Each turn drops leading blanks and one word. For "wait until a  b" and a count of 2, "a  b"
  // remains with its inner blanks. If the words run out, the text stays empty for the remaining
  // turns.
  for (size_t i = 0; i < count; ++i) {
    const size_t start = text.find_first_not_of(kBlanks);
    const size_t end = text.find_first_of(kBlanks, start);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

}  // namespace

std::string scenario::TextAfter(const ScenarioStep& step, size_t count) {
  return AfterWords(step.rest, count);
}

namespace {

// Reads one line into `step`; returns the error, or empty when it is well formed.
std::string ReadStep(const std::string& line, ScenarioStep& step) {
  const std::vector<std::string> words = SplitWords(line);
  const Command* command = nullptr;
  size_t nameWords = 2;
  // The two-word name is tried first, so it wins over a one-word command that starts alike. The
  // caller has skipped blank lines, so there is at least one word here.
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
  // Takes the name from the table, not from the line, so that NextFrame finds the same command
  // again by it.
  step.command = command->name;
  step.words.assign(words.begin() + static_cast<long>(nameWords), words.end());
  step.rest = AfterWords(line, nameWords);
  return command->check(step);
}

}  // namespace

// All or nothing: the first bad line sets the error and clears the steps read so far. Blank and
// comment lines give no step but are counted, so the numbers in messages match the text.
ParsedScenario ParseScenario(std::string_view text) {
  ParsedScenario parsed;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::istringstream in{std::string(text)};
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // A '#' cuts the line wherever it stands, even between quotes.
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

// What has to survive between two calls of NextFrame. The context points into the steps, so the
// vector must not change during a run.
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

// Returns true when the caller should play one frame and call again, false when the run is over
// and the exit code is set. Steps that ask for no frames run one after another within a single
// call.
bool ScenarioRun::NextFrame() {
  State& state = *_state;
  scenario::Context& context = state.context;
  if (state.ended) return false;
  while (!context.engine.QuitRequested()) {
    // Owed frames are paid before the next step starts, one per call: a step that asked for 3
    // makes this return true three times. The quit test above comes first, so a quit drops the
    // frames still owed and the steps left.
    if (context.framesOwed > 0) {
      --context.framesOwed;
      return true;
    }
    if (state.next == state.steps.size()) break;
    const ScenarioStep& step = state.steps[state.next++];
    context.step = &step;
    const Command& command = *FindCommand(step.command);
    context.again = false;
    // The first failing step ends the run with its own code; later steps are not run.
    if (const int code = command.run(context, step); code != kScenarioPassed) {
      _exitCode = code;
      state.ended = true;
      context.out.flush();
      return false;
    }
    if (context.again) {
      --state.next;  // the step runs again after the frames it asked for
      continue;
    }
    // Reached only by a step that passed and is finished, so a repeated step is not recorded at
    // each try. It is recorded before the frames it asked for are played.
    if (SessionRecorder* recorder = SessionRecorder::Current(); recorder && command.changesGame)
      recorder->Command(step.command + (step.rest.empty() ? "" : " " + step.rest));
  }
  state.ended = true;
  context.out.flush();
  // A game that quit decides the result itself, even with steps left to run.
  _exitCode = context.engine.QuitRequested() ? context.engine.ExitCode() : kScenarioPassed;
  return false;
}

int RunScenario(Engine& engine, const std::vector<ScenarioStep>& steps, std::ostream& out,
                std::ostream& err) {
  // The run takes its own copy of the steps, so the caller's list can be played again.
  ScenarioRun run(engine, steps, out, err);
  while (run.NextFrame()) engine.Frame(scenario::kFrameSeconds);
  return run.ExitCode();
}

// Returns an empty string on success, otherwise the reason without its line end. Whatever the
// commands print to out is dropped.
std::string RunDeveloperCommand(Engine& engine, const std::string& line) {
  const ParsedScenario parsed = ParseScenario(line);
  if (!parsed.error.empty()) return parsed.error;
  // All steps are looked at before any runs, so a refused line leaves the game untouched.
  // FindCommand cannot return null here, since parsing took each name from the table.
  for (const ScenarioStep& step : parsed.steps)
    if (!FindCommand(step.command)->changesGame && step.command != "ads")
      return "\"" + step.command + "\" does not change the game";
  std::ostringstream out, err;
  if (RunScenario(engine, parsed.steps, out, err) == kScenarioPassed) return {};
  std::string why = err.str();
  while (!why.empty() && why.back() == '\n') why.pop_back();
  return why;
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

// A file that cannot be read and one that does not parse give the same exit code; the message in
// err tells them apart.
int RunScenarioFile(Engine& engine, const std::string& path, std::ostream& out, std::ostream& err) {
  const auto steps = LoadScenarioFile(path, err);
  return steps ? RunScenario(engine, *steps, out, err) : kScenarioMalformed;
}

}  // namespace dh::app
