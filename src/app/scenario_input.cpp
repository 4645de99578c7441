// Scenario commands on the interface and the input: taps on objects by scene
// path, the raw finger, the joystick, keys, and what the interface shows.

#include "app/scenario_commands.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/joystick.h"
#include "platform/engine/json.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"

namespace dh::app::scenario {
namespace {

// The finger `stick` holds the joystick with, apart from the finger of `touch`.
constexpr int kStickPointer = 1;

// --- tap ---

std::string CheckPath(const ScenarioStep& step) {
  return step.words.size() == 1 ? "" : "usage: " + step.command + " PATH (a scene path)";
}

int RunTap(Context& context, const ScenarioStep& step) {
  const TapResult result = Ui::TapPath(step.words[0]);
  if (result.Ok()) return kScenarioPassed;
  return context.Fail(kScenarioUiUnavailable, "tap " + step.words[0] + ": " + result.Detail);
}

// --- touch ---

bool ReadPoint(const std::vector<std::string>& words, size_t first, glm::vec2& point) {
  return words.size() == first + 2 && ParseNumber(words[first], point.x) &&
         ParseNumber(words[first + 1], point.y);
}

std::string CheckTouch(const ScenarioStep& step) {
  glm::vec2 point;
  const bool phase = !step.words.empty() &&
                     (step.words[0] == "down" || step.words[0] == "move" || step.words[0] == "up");
  if (phase && ReadPoint(step.words, 1, point)) return {};
  return "usage: touch down|move|up X Y (reference pixels, from the bottom left)";
}

int RunTouch(Context&, const ScenarioStep& step) {
  glm::vec2 reference;
  ReadPoint(step.words, 1, reference);
  const glm::vec2 screen = Ui::ReferenceToScreen(reference);
  if (step.words[0] == "down") InputFeed::PointerDown(screen);
  if (step.words[0] == "move") InputFeed::PointerMove(screen);
  if (step.words[0] == "up") InputFeed::PointerUp(screen);
  return kScenarioPassed;
}

// --- stick ---

std::string CheckStick(const ScenarioStep& step) {
  glm::vec2 direction;
  if (ReadPoint(step.words, 0, direction) && glm::length(direction) <= 1.0f + 1e-4f) return {};
  return "usage: stick DX DY (a direction of length 1 at most; stick 0 0 releases)";
}

// The joystick on screen, or nullptr.
Joystick* ActiveJoystick() {
  for (Joystick* joystick : FindObjectsOfType<Joystick>())
    if (joystick->IsActiveAndEnabled()) return joystick;
  return nullptr;
}

glm::vec2 Centre(const RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

float Radius(const RectTransform& background) {
  const auto corners = background.WorldCorners();
  return glm::length(glm::vec2(corners[2]) - glm::vec2(corners[1])) * 0.5f;
}

// Where the finger goes down: on the fixed stick's centre, or the middle of a
// floating stick's panel (the stick then appears under it).
glm::vec2 PressPoint(const Joystick& joystick) {
  const auto* panel = joystick.GetComponent<RectTransform>();
  if (joystick.Mode() == JoystickMode::Floating && panel) return Centre(*panel);
  return Centre(*joystick.Background());
}

int RunStick(Context& context, const ScenarioStep& step) {
  glm::vec2 direction;
  ReadPoint(step.words, 0, direction);
  Context::Stick& stick = context.stick;
  Joystick* joystick = ActiveJoystick();
  const bool release = direction == glm::vec2(0.0f);
  if (!joystick || !joystick->Background()) {
    if (release) return kScenarioPassed;
    return context.Fail(kScenarioUiUnavailable, "stick: no joystick is on screen");
  }
  if (!stick.known) {  // held from an earlier run: the stick is centred under the finger
    stick = {.known = true, .held = joystick->IsHeld(), .origin = Centre(*joystick->Background())};
  }
  if (release) {
    if (stick.held) InputFeed::PointerUp(stick.origin, kStickPointer);
    stick.held = false;
    return kScenarioPassed;
  }
  if (!stick.held) {
    stick.origin = PressPoint(*joystick);
    stick.held = true;
    InputFeed::PointerDown(stick.origin, kStickPointer);
  }
  InputFeed::PointerMove(stick.origin + direction * Radius(*joystick->Background()), kStickPointer);
  return kScenarioPassed;
}

// --- key ---

std::string CheckKey(const ScenarioStep& step) {
  if (step.words.size() == 1 && KeyFromName(step.words[0])) return {};
  return "usage: key NAME (back, L, O, or another letter, digit, return or space)";
}

int RunKey(Context&, const ScenarioStep& step) {
  InputFeed::KeyPress(*KeyFromName(step.words[0]));
  return kScenarioPassed;
}

// --- dump ui ---

void DumpObject(std::ostream& out, const GameObject& object) {
  nlohmann::ordered_json line;
  line["path"] = Ui::PathOf(&object);
  line["active"] = object.ActiveSelf();
  line["shown"] = object.ActiveInHierarchy();
  if (const TextBody* text = object.GetComponent<TextBody>()) line["text"] = text->GetText();
  if (const Selectable* widget = object.GetComponent<Selectable>())
    line["interactable"] = widget->IsInteractable();
  out << DumpJson(line) << "\n";
  for (const Transform* child : object.GetTransform()->Children())
    DumpObject(out, *child->GetGameObject());
}

int RunDumpUi(Context& context, const ScenarioStep& step) {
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
  const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect)
    return context.Fail(kScenarioUiUnavailable,
                        "dump layout " + step.words[0] + ": no interface object there");
  const Rect screen = rect->ScreenRect();
  const glm::vec2 min = Ui::ScreenToReference(screen.Min), max = Ui::ScreenToReference(screen.Max);
  nlohmann::ordered_json line;
  line["path"] = step.words[0];
  line["shown"] = object->ActiveInHierarchy();
  line["rect"] = {min.x, min.y, max.x, max.y};
  if (const Graphic* graphic = object->GetComponent<Graphic>()) {
    const glm::vec4 colour = graphic->Color();
    line["colour"] = {colour.r, colour.g, colour.b, colour.a};
  }
  context.out << line.dump() << "\n";
  return kScenarioPassed;
}

}  // namespace

void AddInputCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {
                                      {"tap", CheckPath, RunTap},
                                      {"touch", CheckTouch, RunTouch},
                                      {"stick", CheckStick, RunStick},
                                      {"key", CheckKey, RunKey},
                                      {"dump ui", CheckPath, RunDumpUi},
                                      {"dump layout", CheckPath, RunDumpLayout},
                                  });
}

}  // namespace dh::app::scenario
