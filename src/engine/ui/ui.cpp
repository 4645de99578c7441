// The interface's public entry points: layout passes, the draw list, hit
// tests, scripted taps and reference-pixel conversion.

#include "platform/engine/ui.h"

#include "input/input_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "ui/pointer_dispatcher.h"
#include "ui/ui_internal.h"
#include "ui/ui_tree.h"

namespace dh {
namespace {

const glm::vec2 kReference(720.0f, 1280.0f);

// Both conversions at the end of Ui's functions use this one factor, so one undoes the other up to
// rounding. It is worked out at each call from the current screen size, so a result should not be
// kept across a change of that size.
float ReferenceScale() {
  return Canvas::ScaleFor(glm::vec2(Device::ScreenSize()), kReference, 0.0f);
}

TapResult Fail(TapOutcome outcome, std::string detail, GameObject* receiver = nullptr) {
  return TapResult{outcome, receiver, std::move(detail)};
}

// An object's path in quotes, for messages. (Built by appending: GCC 12 warns
// falsely about chains of string concatenation here.)
std::string Quoted(const GameObject* object) {
  std::string out(1, '"');
  out.append(Ui::PathOf(object));
  out.push_back('"');
  return out;
}

// The centre of the object's rectangle on the screen (rotation and scale included).
glm::vec2 CentreOf(const RectTransform* rect) {
  // Corners 0 and 2 are the ends of a diagonal, whose midpoint stays the centre however the
  // rectangle is turned or scaled. Corners at (100, 200) and (300, 260) give (200, 230).
  const auto corners = rect->WorldCorners();
  return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

}  // namespace

void Ui::UpdateLayout() { UiTree::Layout(); }

std::vector<UiDrawItem> Ui::DrawList() { return UiTree::Collect(); }

GameObject* Ui::RaycastAt(glm::vec2 screen) {
  // Collecting lays the trees out first, so the test sees current rectangles at the price of a
  // full walk per call. The list must stay in a local, because the hit is a pointer into it.
  const std::vector<UiDrawItem> items = UiTree::Collect();
  const UiDrawItem* hit = UiTree::HitAt(items, screen);
  return hit ? hit->Element->GetGameObject() : nullptr;
}

TapResult Ui::TapPath(std::string_view path) {
  GameObject* object = FindPath(path);
  if (!object) return Fail(TapOutcome::Missing, "no object at \"" + std::string(path) + "\"");
  return TapObject(object);
}

// Each check rules out one reason why a tap would go astray and reports it as its own outcome; no
// input is sent until all of them have passed. The result is then read back from what the
// dispatcher recorded.
TapResult Ui::TapObject(GameObject* object) {
  InputSystem* input = InputSystem::Current();
  if (!object || !input) return Fail(TapOutcome::Missing, "no such object");
  // Taken before the tap, because the last message below needs the name after handlers have run
  // and may have changed the hierarchy.
  const std::string name = Quoted(object);
  if (!object->ActiveInHierarchy()) return Fail(TapOutcome::Hidden, name + " is hidden");
  const RectTransform* rect = object->GetComponent<RectTransform>();
  if (!rect || !ui_detail::FindUpwards<Canvas>(object))
    return Fail(TapOutcome::NotInterface, name + " is not an interface object under a canvas");
  // The centre is read from the laid-out rectangle, so layout has to come first; otherwise an
  // object just shown or moved would be tapped at its old place.
  UpdateLayout();
  const glm::vec2 centre = CentreOf(rect);
  const glm::vec2 screen(Device::ScreenSize());
  // The edges count as on the screen: on a width of 720 a centre at x = 720 passes and one at 721
  // fails.
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
    return Fail(TapOutcome::OffScreen, name + " lies off the screen");
  if (!DispatcherEnabled()) return Fail(TapOutcome::DispatcherOff, "the input dispatcher is off");
  GameObject* hit = RaycastAt(centre);
  if (!hit) return Fail(TapOutcome::NotTouchable, name + " takes no touches");
  // A hit on a descendant is fine, such as a label in front of its own button.
  if (!ui_detail::IsSelfOrBelow(hit, object)) {
    // Here the touch fell through to an object above the target in the hierarchy, so the target
    // takes none itself. If the hit is no relative in either direction, something else lies in
    // front and the tap is blocked.
    if (ui_detail::IsSelfOrBelow(object, hit))
      return Fail(TapOutcome::NotTouchable, name + " takes no touches of its own", hit);
    return Fail(TapOutcome::Blocked, name + " is covered by " + Quoted(hit), hit);
  }

  // A finger no held finger uses, so a scripted tap never lifts a held one.
  input->Tap(centre, -1);
  const PointerDispatcher::Outcome& outcome = input->Dispatcher().LastOutcome();
  // A click outranks a press: the press is looked at only if nothing was clicked. A swallowed
  // click has a receiver but counts as a failure.
  if (GameObject* clicked = outcome.clicked.Get()) {
    if (outcome.swallowed)
      return Fail(TapOutcome::NotInteractable, Quoted(clicked) + " is not interactable", clicked);
    return TapResult{TapOutcome::Clicked, clicked, "clicked " + Quoted(clicked)};
  }
  if (GameObject* pressed = outcome.pressed.Get())
    return TapResult{TapOutcome::Pressed, pressed, "pressed " + Quoted(pressed)};
  return Fail(TapOutcome::NoHandler, name + " does not react to touches", hit);
}

GameObject* Ui::FindPath(std::string_view path) {
  Engine* engine = Engine::TryGet();
  if (!engine || path.empty()) return nullptr;
  const size_t slash = path.find('/');
  // The part before the first slash names a root and the rest is looked up below it:
  // "Canvas/bg/sure" splits into "Canvas" and "bg/sure". Without a slash the whole path is the
  // root's name.
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : engine->Roots()) {
    if (root->Name() != rootName || root->IsDestroyPending()) continue;
    if (slash == std::string_view::npos) return root;
    // Several roots may share a name, so a root without the wanted child does not end the search.
    if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string Ui::PathOf(const GameObject* object) {
  // Names are put in front while climbing to the root, the reverse of how FindPath reads them. A
  // null object gives an empty string.
  std::string path;
  for (const GameObject* go = object; go; go = go->Parent())
    path = path.empty() ? go->Name() : go->Name() + "/" + path;
  return path;
}

bool Ui::DispatcherEnabled() {
  // Having no event system at all counts as enabled. The dispatcher is off only when the second
  // search finds one and none is current.
  return EventSystem::Current() || FindObjectsOfType<EventSystem>(true).empty();
}

Event<Button*>& Ui::ButtonClicked() {
  if (InputSystem* input = InputSystem::Current()) return input->buttonClicked;
  // This event is separate from the input system's own, and listeners added to it are not carried
  // over. Code that wants to hear clicks has to subscribe once the input system exists.
  static Event<Button*> detached;  // no engine: nothing is ever clicked
  return detached;
}

// With a factor of 1.5, reference point (100, 200) lands on (150, 300).
glm::vec2 Ui::ReferenceToScreen(glm::vec2 reference) { return reference * ReferenceScale(); }

glm::vec2 Ui::ScreenToReference(glm::vec2 screen) { return screen / ReferenceScale(); }

// --- EventSystem ---

EventSystem* EventSystem::Current() {
  for (EventSystem* system : FindObjectsOfType<EventSystem>())
    if (system->Enabled()) return system;
  return nullptr;
}

void EventSystem::OnEnable() {}

// This component is left out by hand, so the result does not depend on whether it still reports
// itself as enabled during the call.
void EventSystem::OnDisable() {
  // The last one switched off: every finger lets go at once, with no click.
  for (EventSystem* other : FindObjectsOfType<EventSystem>())
    if (other != this && other->Enabled()) return;
  if (InputSystem* input = InputSystem::Current()) input->Dispatcher().ReleaseAll();
}

}  // namespace dh
