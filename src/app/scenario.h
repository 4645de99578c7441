#pragma once
// Scenario scripts: a plain list of commands run against the real scenes on
// the virtual clock, for CI and for bug reports (docs/scenarios.md). The
// whole script is checked before anything runs; a run stops at the first
// failing command.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {
class Engine;
}

namespace dh::app {

// Exit codes of a scenario run.
enum ScenarioExit : int {
  kScenarioPassed = 0,
  kScenarioMalformed = 2,      // unreadable script, unknown command, bad arguments
  kScenarioUiUnavailable = 3,  // a tapped object is missing, hidden or not clickable
  kScenarioExpectationFailed = 4,
};

struct ScenarioStep {
  int line = 0;
  std::string command;             // "wait", "dump store", ...
  std::vector<std::string> words;  // the arguments after the command, split at blanks
  std::string rest;                // the arguments as written, trimmed
};

struct ParsedScenario {
  std::vector<ScenarioStep> steps;
  std::string error;  // empty when the whole script is well formed
};

// Splits the script into steps and checks every command and its arguments.
ParsedScenario ParseScenario(std::string_view text);

// A script running on an engine whose frames someone else drives (the
// browser's animation frames), one frame at a time: before each frame the
// driver calls NextFrame, which runs the commands due before it.
class ScenarioRun {
 public:
  ScenarioRun(Engine& engine, std::vector<ScenarioStep> steps, std::ostream& out,
              std::ostream& err);
  ~ScenarioRun();
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;

  // Runs commands until one asks for frames; true: run one frame of 1/60 s
  // now; false: the script has ended (ExitCode tells how).
  bool NextFrame();
  int ExitCode() const { return _exitCode; }

 private:
  struct State;
  std::unique_ptr<State> _state;
  int _exitCode = kScenarioPassed;
};

// Runs the steps on the running engine, writing dumps to `out` and failures
// to `err`; returns a ScenarioExit code, or the game's own exit code when it
// asked to quit.
int RunScenario(Engine& engine, const std::vector<ScenarioStep>& steps, std::ostream& out,
                std::ostream& err);

// Reads and checks a script file; empty with a message on `err` when it
// cannot be read or is malformed.
std::optional<std::vector<ScenarioStep>> LoadScenarioFile(const std::string& path,
                                                          std::ostream& err);

// Runs one line that changes the game (`set`, `sdk`, `buy`, `focus`, `ads`)
// now, as the developer overlay and a replay do; other commands are refused.
// Returns "" when it passed, else why not.
std::string RunDeveloperCommand(Engine& engine, const std::string& line);

// Reads, checks and runs a script file.
int RunScenarioFile(Engine& engine, const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace dh::app
