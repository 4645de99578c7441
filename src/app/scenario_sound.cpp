// Scenario commands on the game's sound: what plays now, on whichever
// backend the run has (OpenAL or the silent one, which tracks playback on
// the engine clock).

#include "app/scenario_commands.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json.h"
#include "platform/engine/ui.h"

namespace dh::app::scenario {
namespace {

// --- dump sound ---

int RunDumpSound(Context& context, const ScenarioStep&) {
  for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
    // Only sources playing at this moment get a line.
    if (!source->IsPlaying()) continue;
    Json line;
    line["path"] = Ui::PathOf(source->GetGameObject());
    // A source can play without a clip here; its line then carries an empty name.
    line["clip"] = source->Clip() ? source->Clip()->Name() : "";
    line["loop"] = source->Loop();
    line["pitch"] = source->Pitch();
    line["volume"] = source->Volume();
    context.out << DumpJson(line) << '\n';
  }
  // Written last and in every case, so the dump has one line even in silence.
  context.out << DumpJson(Json{{"backend", AudioDevice::BackendName()}}) << '\n';
  return kScenarioPassed;
}

// --- expect sound ---

std::string CheckSoundCondition(const ScenarioStep& step) {
  // TestSound relies on both words being there and on the second being one of these two.
  if (step.words.size() == 2 && (step.words[1] == "playing" || step.words[1] == "silent"))
    return {};
  return "usage: " + step.command + " PATH playing|silent";
}

Verdict TestSound(Context&, const ScenarioStep& step) {
  GameObject* object = Ui::FindPath(step.words[0]);
  // A missing object is not met even when "silent" is expected.
  if (!object) return NotMet("no object " + step.words[0], kScenarioUiUnavailable);
  // One playing source is enough. Only the object's own components count, not its children's, and
  // an object with no AudioSource is silent.
  bool playing = false;
  for (const auto& component : object->Components())
    if (auto* source = dynamic_cast<AudioSource*>(component.get()))
      playing = playing || source->IsPlaying();
  // Expecting "silent" makes the right side false, so a playing object gives true == false and is
  // not met.
  if (playing == (step.words[1] == "playing")) return Met();
  return NotMet(step.words[0] + " is " + (playing ? "playing" : "silent") + ", expected " +
                step.words[1]);
}

}  // namespace

void AddSoundCommands(std::vector<Command>& commands) {
  commands.push_back({"dump sound", CheckNoArguments, RunDumpSound});
}

void AddSoundConditions(std::vector<Condition>& conditions) {
  conditions.push_back({"sound", CheckSoundCondition, TestSound});
}

}  // namespace dh::app::scenario
