/*
 * Turns presses, moves and releases, keyed by pointer id, into handler calls on the interface
 * objects under the finger. Down raycasts, updates hover and picks the press and drag targets;
 * Move raycasts again and feeds hover and drag; Up and Cancel end in Release, where only Up allows
 * a click. Press, drag and click targets are found by walking up from the raycast hit to the
 * nearest object with a live handler. Between events objects are held as Ref handles and resolved
 * again at use, because a handler may destroy them.
 */
#include "ui/pointer_dispatcher.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "ui/ui_internal.h"

namespace dh {
namespace {

// The live components of `go` that implement handler interface I, in
// component order. Copied as handles: a handler may add or destroy components.
template <class I>
std::vector<Ref<Component>> HandlersOn(const GameObject* go) {
  std::vector<Ref<Component>> out;
  if (!go || !go->ActiveInHierarchy() || go->IsDestroyPending()) return out;
  for (const auto& component : go->Components())
    if (dynamic_cast<I*>(component.get()) && component->IsActiveAndEnabled())
      out.emplace_back(component.get());
  return out;
}

// The nearest object from `go` upwards with a live handler of I.
template <class I>
GameObject* NearestHandler(GameObject* go) {
  // An inactive object, or one about to be destroyed, yields an empty list, so the walk passes
  // over it and goes on with its parent.
  for (; go; go = go->Parent())
    if (!HandlersOn<I>(go).empty()) return go;
  return nullptr;
}

template <class I, class F>
void Send(const GameObject* go, F call) {
  // A null `go` gives an empty list, so callers can pass a target that no longer resolves.
  for (const Ref<Component>& ref : HandlersOn<I>(go)) {
    Component* component = ref.Get();
    // Checked again just before the call, since an earlier handler in this list may have destroyed
    // or disabled the component. The cast cannot fail: HandlersOn kept only components that
    // implement I.
    if (component && component->IsActiveAndEnabled()) call(*dynamic_cast<I*>(component));
  }
}

// Whether a widget on `go` refuses interaction (its flag or a canvas group).
bool RefusesInteraction(const GameObject* go) {
  // `go` must not be null. A disabled widget is passed over and does not count as a refusal.
  for (const auto& component : go->Components())
    if (auto* widget = dynamic_cast<const Selectable*>(component.get()))
      if (widget->IsActiveAndEnabled() && !widget->IsInteractable()) return true;
  return false;
}

}  // namespace

PointerEvent PointerDispatcher::MakeEvent(const Pointer& p, int id) const {
  PointerEvent e;
  e.PointerId = id;
  e.Position = p.position;
  e.PressPosition = p.pressPosition;
  e.Delta = p.delta;
  e.Hit = p.hit.Get();
  e.Pressed = p.pressed.Get();
  e.Dragging = p.dragging;
  return e;
}

void PointerDispatcher::Down(int id, glm::vec2 position) {
  Pointer& p = _pointers[id];
  if (p.down) Release(id, p, false);  // a second down without an up: the first is over
  // Clears what the last press left behind. Its hover list is already empty, because every press
  // ends in Release and so in ExitAll.
  p = Pointer{};
  p.down = true;
  p.position = p.pressPosition = position;
  GameObject* hit = Ui::RaycastAt(position);
  p.hit = hit;
  // Enter goes out before the press, so an object is already hovered when it gets OnPointerDown.
  UpdateHover(p, hit, id);
  GameObject* pressed = NearestHandler<IPointerDownHandler>(hit);
  // An object that takes only clicks must still become the pressed one, or Release would have
  // nothing to click.
  if (!pressed) pressed = NearestHandler<IPointerClickHandler>(hit);
  p.pressed = pressed;
  p.eligibleForClick = true;
  // Looked up apart from the pressed object: a button can hold the press while a scrolling
  // ancestor waits for the drag.
  p.drag = NearestHandler<IDragHandler>(hit);
  _last = Outcome{};
  _last.hit = hit;
  _last.pressed = pressed;
  const PointerEvent event = MakeEvent(p, id);
  Send<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void PointerDispatcher::Move(int id, glm::vec2 position) {
  auto it = _pointers.find(id);
  // Records stay in the map after a release, so `down` is what tells a live press from a finished
  // one.
  if (it == _pointers.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.delta = position - p.position;
  p.position = position;
  GameObject* hit = Ui::RaycastAt(position);
  p.hit = hit;
  UpdateHover(p, hit, id);
  UpdateDrag(p, id);
}

void PointerDispatcher::UpdateDrag(Pointer& p, int id) {
  GameObject* drag = p.drag.Get();
  if (!drag) return;
  if (!p.dragging) {
    const EventSystem* system = EventSystem::Current();
    const float threshold = system ? system->DragThreshold() : 10.0f;
    // Measured from the press position, not from the last move. With the fallback of 10, a press
    // at (0, 0) starts a drag at (6, 8), which is exactly 10 away, but not at (6, 7), about 9.2
    // away.
    if (glm::length(p.position - p.pressPosition) < threshold) return;
    p.dragging = true;
    const PointerEvent begin = MakeEvent(p, id);
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    if (p.pressed.Get() != drag) {  // a swipe, not a press of what it started on
      const PointerEvent up = MakeEvent(p, id);
      Send<IPointerUpHandler>(p.pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
      // Reset so that Release sends neither a second OnPointerUp nor a click. An object that is
      // both pressed and dragged keeps its press and can still be clicked.
      p.pressed.Reset();
      p.eligibleForClick = false;
    }
  }
  // The first OnDrag follows OnBeginDrag within the same move, so the movement that crossed the
  // threshold is passed on too.
  const PointerEvent event = MakeEvent(p, id);
  Send<IDragHandler>(p.drag.Get(), [&](IDragHandler& h) { h.OnDrag(event); });
}

void PointerDispatcher::Up(int id, glm::vec2 position) {
  auto it = _pointers.find(id);
  if (it == _pointers.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.delta = position - p.position;
  p.position = position;
  // Only the hit is refreshed, for the click test. Hover needs no update, as Release exits
  // everything that is still hovered.
  p.hit = Ui::RaycastAt(position);
  Release(id, p, true);
}

void PointerDispatcher::Cancel(int id) {
  auto it = _pointers.find(id);
  if (it != _pointers.end() && it->second.down) Release(id, it->second, false);
}

void PointerDispatcher::ReleaseAll() {
  for (auto& [id, p] : _pointers)
    if (p.down) Release(id, p, false);
}

void PointerDispatcher::Release(int id, Pointer& p, bool click) {
  // Cleared first, so a handler that calls Cancel or ReleaseAll does not release this press twice.
  // `dragging` keeps its value until the end, so the event still tells handlers whether the press
  // was a drag.
  p.down = false;
  const PointerEvent event = MakeEvent(p, id);
  GameObject* pressed = p.pressed.Get();
  Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
  GameObject* clickTarget = NearestHandler<IPointerClickHandler>(p.hit.Get());
  _last.hit = p.hit;
  // Pressing one button and letting go over another gives no click, because the nearest click
  // handler under the finger must be the pressed object itself.
  if (click && p.eligibleForClick && pressed && clickTarget == pressed) {
    _last.clicked = pressed;
    // Read before the click goes out, as a handler may change the widget. The click is sent either
    // way.
    _last.swallowed = RefusesInteraction(pressed);
    Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
  }
  if (p.dragging)
    Send<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(event); });
  ExitAll(p, id);
  p.pressed.Reset();
  p.drag.Reset();
  p.dragging = false;
  p.eligibleForClick = false;
}

void PointerDispatcher::UpdateHover(Pointer& p, GameObject* target, int id) {
  // Objects in both the old and the new chain get neither call. Moving between two buttons of one
  // panel exits the first and enters the second, while the panel stays hovered. A null target
  // gives an empty chain and exits everything.
  std::vector<GameObject*> chain;  // the target and its ancestors, deepest first
  for (GameObject* go = target; go; go = go->Parent()) chain.push_back(go);
  const PointerEvent event = MakeEvent(p, id);
  // Exit what the finger left, deepest first.
  for (auto it = p.hovering.rbegin(); it != p.hovering.rend(); ++it) {
    GameObject* go = it->Get();
    if (go && std::find(chain.begin(), chain.end(), go) == chain.end())
      Send<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
  }
  std::vector<Ref<GameObject>> entered;
  // Enter what it reached, outermost first; `hovering` stays outermost first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    GameObject* go = *it;
    const bool known = std::any_of(p.hovering.begin(), p.hovering.end(),
                                   [go](const Ref<GameObject>& r) { return r.Get() == go; });
    if (!known)
      Send<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(event); });
    entered.emplace_back(go);
  }
  p.hovering = std::move(entered);
}

void PointerDispatcher::ExitAll(Pointer& p, int id) {
  const PointerEvent event = MakeEvent(p, id);
  // Taken out of the record before any call, so a handler that re-enters the dispatcher finds
  // nothing left to exit twice.
  std::vector<Ref<GameObject>> hovering = std::move(p.hovering);
  p.hovering.clear();
  for (auto it = hovering.rbegin(); it != hovering.rend(); ++it)
    Send<IPointerExitHandler>(it->Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
}

}  // namespace dh
