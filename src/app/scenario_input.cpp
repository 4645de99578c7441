// Scenario commands on the interface and the input: taps on objects by scene
// path, the raw fingers, the joystick, keys, the window's focus, and what the
// interface shows.

#include "app/scenario_commands.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/joystick.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"

namespace dh::app::scenario {
namespace {

// The finger `stick` holds the joystick with, apart from the finger of `touch`.
constexpr int kStickPointer = 1;

// --- tap ---

std::string CheckPath(const ScenarioStep& step) {
  // Shared by `tap`, `dump ui` and `dump layout`. Whether the object exists is left to the run,
  // because it depends on the scene active at that moment. A path is one word and cannot hold
  // blanks.
  return step.words.size() == 1 ? "" : "usage: " + step.command + " PATH (a scene path)";
}

// Fails the run with exit code 3 when the tap does not go through, passing on the reason that
// TapPath gives.
int RunTap(Context& context, const ScenarioStep& step) {
  const TapResult result = Ui::TapPath(step.words[0]);
  if (result.Ok()) return kScenarioPassed;
  return context.Fail(kScenarioUiUnavailable, "tap " + step.words[0] + ": " + result.Detail);
}

// --- touch ---

bool ReadPoint(const std::vector<std::string>& words, size_t first, glm::vec2& point) {
  // Tells whether two finite numbers stand at `first` and `first + 1`. On failure the point may
  // already hold a new x, so callers must drop it. Words after the two are left for the caller to
  // judge.
  return words.size() >= first + 2 && ParseNumber(words[first], point.x) &&
         ParseNumber(words[first + 1], point.y);
}

// `touch PHASE [X Y] [FINGER]`: the point (none for cancel) and the finger.
struct Touching {
  std::string phase;
  glm::vec2 reference{0.0f};
  int finger = 0;  // tap: -1 takes a free one
};

// Both the check and the run read the step through this function, so they cannot disagree about
// its form. Anything that does not fit gives an empty result.
std::optional<Touching> ReadTouch(const std::vector<std::string>& words) {
  if (words.empty()) return std::nullopt;
  Touching t{words[0]};
  const bool cancel = t.phase == "cancel";
  if (!cancel && t.phase != "down" && t.phase != "move" && t.phase != "up" && t.phase != "tap")
    return std::nullopt;
  // The index of the optional finger word, which is also the word count without it. "down 100 200"
  // has 3 words and uses finger 0, "down 100 200 3" has 4 and names finger 3; for cancel the
  // counts are 1 and 2.
  const size_t fingerAt = cancel ? 1 : 3;
  if (!cancel && !ReadPoint(words, 1, t.reference)) return std::nullopt;
  // Set before the finger word is read, so that a finger given in the script replaces it. A script
  // cannot write -1 itself: the range below starts at 0.
  if (t.phase == "tap") t.finger = -1;
  if (words.size() == fingerAt + 1) {
    if (!ParseNumber(words[fingerAt], t.finger) || t.finger < 0 || t.finger > 9)
      return std::nullopt;
  } else if (words.size() != fingerAt) {
    return std::nullopt;
  }
  return t;
}

std::string CheckTouch(const ScenarioStep& step) {
  if (ReadTouch(step.words)) return {};
  return "usage: touch down|move|up|tap X Y [FINGER] or touch cancel [FINGER] (reference "
         "pixels from the bottom left; fingers 0 to 9, 0 unless given)";
}

// ReadTouch allows five phases, so exactly one of the tests below matches.
int RunTouch(Context&, const ScenarioStep& step) {
  const Touching t = *ReadTouch(step.words);
  // Script points are in reference pixels, while the input feed takes screen ones. The conversion
  // is made when the step runs, not when it is checked. For cancel the point is unused.
  const glm::vec2 screen = Ui::ReferenceToScreen(t.reference);
  if (t.phase == "down") InputFeed::PointerDown(screen, t.finger);
  if (t.phase == "move") InputFeed::PointerMove(screen, t.finger);
  if (t.phase == "up") InputFeed::PointerUp(screen, t.finger);
  if (t.phase == "cancel") InputFeed::PointerCancel(t.finger);
  if (t.phase == "tap") InputFeed::Tap(screen, t.finger);
  return kScenarioPassed;
}

// --- stick ---

std::string CheckStick(const ScenarioStep& step) {
  glm::vec2 direction;
  // The small margin admits rounded diagonals: 0.70711 0.70711 has a length of about 1.000005 and
  // would otherwise be refused.
  if (ReadPoint(step.words, 0, direction) && glm::length(direction) <= 1.0f + 1e-4f) return {};
  return "usage: stick DX DY (a direction of length 1 at most; stick 0 0 releases)";
}

// The joystick on screen, or nullptr.
Joystick* ActiveJoystick() {
  // Joysticks that are inactive or disabled are passed over; with several usable ones, the first
  // found is taken.
  for (Joystick* joystick : FindObjectsOfType<Joystick>())
    if (joystick->IsActiveAndEnabled()) return joystick;
  return nullptr;
}

// Corners 0 and 2 lie opposite each other, so their midpoint is the centre even for a turned
// rectangle. The result goes to the input feed as a screen point with no further conversion.
glm::vec2 Centre(const RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

// Half the length of one edge, between the neighbouring corners 1 and 2: a background 200 wide
// gives 100.
float Radius(const RectTransform& background) {
  const auto corners = background.WorldCorners();
  return glm::length(glm::vec2(corners[2]) - glm::vec2(corners[1])) * 0.5f;
}

// Where the finger goes down: on the fixed stick's centre, or the middle of a
// floating stick's panel (the stick then appears under it).
glm::vec2 PressPoint(const Joystick& joystick) {
  const auto* panel = joystick.GetComponent<RectTransform>();
  if (joystick.Mode() == JoystickMode::Floating && panel) return Centre(*panel);
  // RunStick makes sure that there is a background before it calls this.
  return Centre(*joystick.Background());
}

// Drives the joystick through pointer events instead of setting its value. The first push presses
// and drags, later pushes only drag, and "stick 0 0" lifts the finger. The state between steps is
// kept in context.stick.
int RunStick(Context& context, const ScenarioStep& step) {
  glm::vec2 direction;
  ReadPoint(step.words, 0, direction);
  Context::Stick& stick = context.stick;
  Joystick* joystick = ActiveJoystick();
  const bool release = direction == glm::vec2(0.0f);
  // A release passes without a joystick, so a script may end with "stick 0 0" after the joystick
  // has left the screen. A push has nothing to act on and fails.
  if (!joystick || !joystick->Background()) {
    if (release) return kScenarioPassed;
    return context.Fail(kScenarioUiUnavailable, "stick: no joystick is on screen");
  }
  if (!stick.known) {  // held from an earlier run: the stick is centred under the finger
    // Done once per run. From here on `held` follows what this run has sent, and the joystick is
    // not asked again.
    stick = {.known = true, .held = joystick->IsHeld(), .origin = Centre(*joystick->Background())};
  }
  if (release) {
    // Sent only while the finger is down, so a second "stick 0 0" in a row sends nothing.
    if (stick.held) InputFeed::PointerUp(stick.origin, kStickPointer);
    stick.held = false;
    return kScenarioPassed;
  }
  // The press point is kept as the origin until the release. Each later push is measured from it,
  // not from where the finger was last, so repeating the same direction does not drift.
  if (!stick.held) {
    stick.origin = PressPoint(*joystick);
    stick.held = true;
    InputFeed::PointerDown(stick.origin, kStickPointer);
  }
  // A direction of length 1 reaches the edge of the background. With the origin at 300 300 and a
  // radius of 100, "stick 0.6 0.8" moves the finger to 360 380.
  InputFeed::PointerMove(stick.origin + direction * Radius(*joystick->Background()), kStickPointer);
  return kScenarioPassed;
}

// --- key ---

std::string CheckKey(const ScenarioStep& step) {
  const size_t n = step.words.size();
  // The name is looked up here, so an unknown key stops the script before it starts, and RunKey
  // can dereference the same lookup.
  if ((n == 1 || (n == 2 && (step.words[1] == "down" || step.words[1] == "up"))) &&
      KeyFromName(step.words[0]))
    return {};
  return "usage: key NAME [down|up] (back, L, O, or another letter, digit, return or space; "
         "pressed and released unless down or up is given)";
}

int RunKey(Context&, const ScenarioStep& step) {
  const Key key = *KeyFromName(step.words[0]);
  // A single word sends press and release together. After "down" no release is sent until the
  // script writes "up".
  if (step.words.size() == 1)
    InputFeed::KeyPress(key);
  else if (step.words[1] == "down")
    InputFeed::KeyDown(key);
  else
    InputFeed::KeyUp(key);
  return kScenarioPassed;
}

// --- focus ---

std::string CheckFocus(const ScenarioStep& step) {
  if (step.words.size() == 1 && (step.words[0] == "lost" || step.words[0] == "gained")) return {};
  return "usage: focus lost|gained (the window loses or regains the focus)";
}

// What the window does to the game as it loses the focus: the sound pauses
// and the player's store is committed. (The window also stops the frames and
// lifts held fingers; a script decides those itself.)
int RunFocus(Context&, const ScenarioStep& step) {
  const bool lost = step.words[0] == "lost";
  // Losing and regaining use the same pause name, so "gained" lifts the pause that "lost" set.
  AudioDevice::SetPaused("focus", lost);
  // Only a loss commits. Without an open store the step still passes.
  if (KeyValueStore* store = KeyValueStore::Current(); store && lost) store->Commit();
  return kScenarioPassed;
}

// --- dump ui ---

void DumpObject(std::ostream& out, const GameObject& object) {
  // The ordered variant keeps the fields in the order they are added, so the lines read the same
  // way throughout.
  nlohmann::ordered_json line;
  line["path"] = Ui::PathOf(&object);
  // `active` is the object's own flag, `shown` also depends on its parents: an active button in a
  // closed panel has active true and shown false.
  line["active"] = object.ActiveSelf();
  line["shown"] = object.ActiveInHierarchy();
  // The text and interactable fields are left out, not set to null, when the object lacks such a
  // component.
  if (const TextBody* text = object.GetComponent<TextBody>()) line["text"] = text->GetText();
  if (const Selectable* widget = object.GetComponent<Selectable>())
    line["interactable"] = widget->IsInteractable();
  // One JSON object per line, the parent before its children, each child followed by its own
  // subtree. Inactive objects are walked too.
  out << DumpJson(line) << "\n";
  for (const Transform* child : object.GetTransform()->Children())
    DumpObject(out, *child->GetGameObject());
}

int RunDumpUi(Context& context, const ScenarioStep& step) {
  // Looked up before anything is written, so a wrong path leaves no partial dump.
  const GameObject* object = Ui::FindPath(step.words[0]);
  if (!object)
    return context.Fail(kScenarioUiUnavailable, "dump ui " + step.words[0] + ": no such object");
  DumpObject(context.out, *object);
  return kScenarioPassed;
}

// --- dump layout ---

// Where the object is on screen, in reference pixels (left, bottom, right,
// top), and the colour its graphic is drawn in: what a screenshot should
// show there.
int RunDumpLayout(Context& context, const ScenarioStep& step) {
  const GameObject* object = Ui::FindPath(step.words[0]);
  // A missing object and one without a RectTransform end in the same failure, since neither has a
  // rectangle to report.
  const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect)
    return context.Fail(kScenarioUiUnavailable,
                        "dump layout " + step.words[0] + ": no interface object there");
  const Rect screen = rect->ScreenRect();
  // Converted back to reference pixels, the unit `touch` takes. A rect of 100, 50, 300, 150 can
  // thus be tapped with "touch tap 200 100".
  const glm::vec2 min = Ui::ScreenToReference(screen.Min), max = Ui::ScreenToReference(screen.Max);
  nlohmann::ordered_json line;
  line["path"] = step.words[0];
  line["shown"] = object->ActiveInHierarchy();
  line["rect"] = {min.x, min.y, max.x, max.y};
  // Objects without a graphic, such as plain containers, get no colour field.
  if (const Graphic* graphic = object->GetComponent<Graphic>()) {
    const glm::vec4 colour = graphic->Color();
    line["colour"] = {colour.r, colour.g, colour.b, colour.a};
  }
  context.out << DumpJson(line) << "\n";
  return kScenarioPassed;
}

// --- expect ui PATH visible|hidden|interactable|not-interactable|text TEXT ---

std::string CheckUiCondition(const ScenarioStep& step) {
  const auto& w = step.words;
  const bool state = w.size() == 2 && (w[1] == "visible" || w[1] == "hidden" ||
                                       w[1] == "interactable" || w[1] == "not-interactable");
  // The text may run over several words. An empty one has to be written as "" in quotes, because a
  // third word is required.
  if (state || (w.size() >= 3 && w[1] == "text")) return {};
  return "usage: " + step.command + " PATH visible|hidden|interactable|not-interactable|text TEXT";
}

Verdict TestUi(Context&, const ScenarioStep& step) {
  const std::string& path = step.words[0];
  const std::string& what = step.words[1];
  const GameObject* object = Ui::FindPath(path);
  // A missing object ends an `expect` with code 3, the failures below with code 4. It does not
  // count as hidden either: "hidden" needs an object that exists and is not shown.
  if (!object) return NotMet("no object " + path, kScenarioUiUnavailable);
  if (what == "visible" || what == "hidden") {
    const bool shown = object->ActiveInHierarchy();
    // Both sides are yes or no, so one comparison covers the two words: a shown object meets
    // "visible", one that is not shown meets "hidden".
    if (shown == (what == "visible")) return Met();
    return NotMet(path + " is " + (shown ? "visible" : "hidden") + ", expected " + what);
  }
  if (what == "text") {
    const TextBody* body = object->GetComponent<TextBody>();
    if (!body) return NotMet(path + " has no text");
    // The words after PATH and "text" are taken as written, blanks included, and must equal the
    // whole text of the object, not a part of it.
    const std::string expected = UnquotedText(TextAfter(step, 2));
    if (body->GetText() == expected) return Met();
    return NotMet(path + " reads " + Quoted(body->GetText()) + ", expected " + Quoted(expected));
  }
  const Selectable* widget = object->GetComponent<Selectable>();
  if (!widget) return NotMet(path + " is not a widget");
  // CheckUiCondition leaves only "interactable" and "not-interactable" at this point, so the
  // comparison below needs no third case.
  const bool interactable = widget->IsInteractable();
  if (interactable == (what == "interactable")) return Met();
  return NotMet(path + " is " + (interactable ? "interactable" : "not interactable") +
                ", expected " + what);
}

}  // namespace

// `focus` alone is marked as changing the game: the others either act through input or only read.
void AddInputCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {
                                      {"tap", CheckPath, RunTap},
                                      {"touch", CheckTouch, RunTouch},
                                      {"stick", CheckStick, RunStick},
                                      {"key", CheckKey, RunKey},
                                      {"focus", CheckFocus, RunFocus, true},
                                      {"dump ui", CheckPath, RunDumpUi},
                                      {"dump layout", CheckPath, RunDumpLayout},
                                  });
}

void AddInputConditions(std::vector<Condition>& conditions) {
  conditions.push_back({"ui", CheckUiCondition, TestUi});
}

}  // namespace dh::app::scenario
