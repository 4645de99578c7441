// Buttons, toggles and the press state they share.

#include "platform/engine/ui/widgets.h"

#include "input/input_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"

namespace dh {

// --- Selectable ---

bool Selectable::IsInteractable() const {
  // The groups are asked anew each time, so a change in one takes effect without any notice to the
  // widget.
  return _interactable && CanvasGroup::For(GetGameObject()).Interactable;
}

Selectable::State Selectable::CurrentState() const {
  // Disabled outranks pressed: a widget blocked in the middle of a press looks disabled, though
  // the press is still remembered.
  if (!IsInteractable()) return State::Disabled;
  return _pressed ? State::Pressed : State::Normal;
}

Graphic* Selectable::TargetGraphic() const {
  // The own graphic is searched for once, and the flag is set even if none is found, so drawing
  // does not repeat the search. A graphic added later has to be passed to SetTargetGraphic.
  if (!_targetLookedUp) {
    _targetLookedUp = true;
    if (Graphic* own = GetComponent<Graphic>()) {
      _target = own;
      own->_tintedBy = const_cast<Selectable*>(this);
    }
  }
  return _target.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // Marking the search as done keeps a null target null. The former graphic keeps its link to this
  // widget, but drawing ignores it because TargetGraphic no longer matches.
  _targetLookedUp = true;
  _target = graphic;
  if (graphic) graphic->_tintedBy = this;
}

glm::vec4 Selectable::TintColor() const {
  switch (CurrentState()) {
    case State::Disabled: return Colors.Disabled;
    case State::Pressed: return Colors.Pressed;
    default: return Colors.Normal;
  }
}

void Selectable::OnPointerDown(const PointerEvent&) {
  TargetGraphic();  // binds the tint before the first draw of the press
  if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { _pressed = false; }

void Selectable::OnPointerExit(const PointerEvent&) { _pressed = false; }

void Selectable::OnDisable() { _pressed = false; }

// --- Button ---

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  // The check is made here and not in the click handler, so direct calls to Press obey it too.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // The general event goes first, before the button's own listeners can hide or destroy anything.
  Ui::ButtonClicked().Raise(this);
  OnClick.Invoke();
}

// --- Toggle ---

void Toggle::SetIsOn(bool on) {
  // Setting the current value again raises nothing, so a listener that writes the same value back
  // does not start a loop.
  if (on == _isOn) return;
  // The value is stored before listeners run, so they read the new state.
  SetIsOnWithoutNotify(on);
  OnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowState();
}

void Toggle::SetGraphic(Graphic* checkmark) {
  _checkmark = checkmark;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* checkmark = _checkmark.Get()) checkmark->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace dh
