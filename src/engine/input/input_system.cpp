/*
 * Collects fed input in a queue and, once per frame, turns it into the pointer and key state that
 * Input reads. BeginFrame first clears the previous frame's edges, then applies each queued event
 * and routes pointer events to the interface's dispatcher. A tap differs: the interface gets its
 * press and release at once, and the raw state follows in the next frame. Input and InputFeed
 * reach the system through one current-instance pointer; with none, reads give defaults and fed
 * input is dropped with a warning.
 */
#include "input/input_system.h"

#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui.h"
#include "ui/pointer_dispatcher.h"

namespace dh {
namespace {
// Not owned. The most recently constructed system holds this place until it is destroyed.
InputSystem* g_current = nullptr;

SystemLanguage LanguageFromEnvironment() {
  // In POSIX order of precedence. The first non-empty variable decides even if it names no
  // language: LC_ALL=C gives Unknown whatever LANG says.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return Device::LanguageFromLocale(value);
  }
  return SystemLanguage::Unknown;
}
}  // namespace

InputSystem::InputSystem() : _dispatcher(std::make_unique<PointerDispatcher>()) {
  device.language = LanguageFromEnvironment();
  g_current = this;
}

InputSystem::~InputSystem() {
  // A system destroyed after a newer one was constructed must not clear the newer one's pointer.
  if (g_current == this) g_current = nullptr;
  // The next engine (the next test) starts from the reference screen.
  Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}

InputSystem* InputSystem::Current() { return g_current; }

bool InputSystem::PointerHeld(int id) const {
  auto it = _pointers.find(id);
  // Being in the map is not enough: a finger lifted this frame stays there with held false.
  return it != _pointers.end() && it->second.held;
}

// Returns the lowest id not held, so with 0 and 1 held it gives 2. Only applied events count, not
// presses still in the queue.
int InputSystem::FreePointer() const {
  int id = 0;
  while (PointerHeld(id)) ++id;
  return id;
}

void InputSystem::Feed(const FedInput& input) {
  using Kind = FedInput::Kind;
  // Handed over before the signal is raised, because Tap raises it itself; listeners would
  // otherwise hear one tap twice.
  if (input.kind == Kind::Tap) return Tap(input.position, input.pointerId);
  fed.Raise(input);
  InputEvent event;
  event.pointerId = input.pointerId;
  event.position = input.position;
  event.key = input.key;
  switch (input.kind) {
    case Kind::PointerDown: event.kind = InputEvent::Kind::PointerDown; break;
    case Kind::PointerMove: event.kind = InputEvent::Kind::PointerMove; break;
    case Kind::PointerUp: event.kind = InputEvent::Kind::PointerUp; break;
    case Kind::PointerCancel: event.kind = InputEvent::Kind::PointerCancel; break;
    case Kind::KeyDown: event.kind = InputEvent::Kind::KeyDown; break;
    case Kind::KeyUp: event.kind = InputEvent::Kind::KeyUp; break;
    case Kind::Tap: break;
  }
  _queue.push_back(event);
}

void InputSystem::Tap(glm::vec2 screen, int pointerId) {
  // A negative id asks for a free pointer. It is resolved before the signal is raised, so
  // listeners get the id really used.
  const int id = pointerId >= 0 ? pointerId : FreePointer();
  fed.Raise(FedInput{.kind = FedInput::Kind::Tap, .pointerId = id, .position = screen});
  // The raw input sees the press and release next frame, as a finger's; the
  // interface has them now.
  Ui::UpdateLayout();
  for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
    InputEvent event;
    event.kind = kind;
    event.pointerId = id;
    event.position = screen;
    // Keeps BeginFrame from routing the pair again, which would give the interface the same tap
    // twice.
    event.routed = true;
    _queue.push_back(event);
  }
  // Checked only after queueing, so the raw state still receives the tap when the dispatcher is
  // off.
  if (!Ui::DispatcherEnabled()) return;
  _dispatcher->Down(id, screen);
  _dispatcher->Up(id, screen);
}

void InputSystem::BeginFrame() {
  StartFrame();
  // Events fed while these run wait for the next frame.
  std::vector<InputEvent> events;
  // Swapping also keeps the loop below valid: a handler that feeds input grows _queue, not the
  // vector being walked.
  events.swap(_queue);
  // Layout is updated just before the first event to be routed, or after the loop if there was
  // none, so this method asks for it once per frame.
  bool laidOut = false;
  for (const InputEvent& event : events) {
    // The raw state comes first, so a handler run by RouteNow already sees this event through
    // Input.
    Apply(event);
    const bool pointer =
        event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp;
    if (!pointer || event.routed) continue;
    if (!laidOut) {
      Ui::UpdateLayout();
      laidOut = true;
    }
    RouteNow(event);
  }
  if (!laidOut) Ui::UpdateLayout();
}

void InputSystem::LateUpdate() { Ui::UpdateLayout(); }

void InputSystem::RouteNow(InputEvent event) {
  if (!Ui::DispatcherEnabled()) return;
  switch (event.kind) {
    case InputEvent::Kind::PointerDown: _dispatcher->Down(event.pointerId, event.position); break;
    case InputEvent::Kind::PointerMove: _dispatcher->Move(event.pointerId, event.position); break;
    case InputEvent::Kind::PointerUp: _dispatcher->Up(event.pointerId, event.position); break;
    case InputEvent::Kind::PointerCancel: _dispatcher->Cancel(event.pointerId); break;
    default: break;
  }
}

void InputSystem::StartFrame() {
  // Fingers lifted last frame are gone; the others start the frame still.
  std::erase_if(_pointers, [](const auto& entry) { return !entry.second.held; });
  // Position and held carry over; movement and edges belong to a single frame.
  for (auto& [id, p] : _pointers) {
    p.delta = glm::vec2(0.0f);
    p.began = p.ended = p.canceled = false;
  }
  _primaryDown = _primaryUp = false;
  _down.reset();
  _up.reset();
}

void InputSystem::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
    const size_t k = Index(event.key);
    // Key::Count or a larger value would index past the bitsets.
    if (k >= kKeys) return;
    const bool down = event.kind == Kind::KeyDown;
    // Only changes set an edge, so a repeated KeyDown on a held key does not count as a new press.
    if (down && !_held[k]) _down[k] = true;
    if (!down && _held[k]) _up[k] = true;
    _held[k] = down;
    return;
  }
  // Must be read before the next line, where operator[] inserts a missing pointer.
  const bool known = _pointers.count(event.pointerId) > 0;
  PointerState& p = _pointers[event.pointerId];
  const bool wasHeld = known && p.held;
  // A cancel carries no useful position (InputFeed sends zero), so the last one is kept.
  if (event.kind != Kind::PointerCancel) {
    // Movement adds up over the frame: held at (0,0), moves to (3,0) and (5,0) give a delta of
    // (5,0). A pointer not held gets none, as its earlier position is no drag.
    if (wasHeld) p.delta += event.position - p.position;
    p.position = event.position;
  }
  switch (event.kind) {
    case Kind::PointerDown:
      if (!wasHeld) p.began = true;
      p.held = true;
      break;
    case Kind::PointerUp:
    case Kind::PointerCancel:
      // A release without a press leaves no ended edge.
      if (wasHeld) {
        p.ended = true;
        p.canceled = event.kind == Kind::PointerCancel;
      }
      p.held = false;
      break;
    default: break;
  }
  // The ended test keeps a touch lifted earlier this frame until StartFrame removes it, so a late
  // event cannot hide its end. After the erase, p dangles and must not be used.
  if (!wasHeld && !p.held && !p.ended) _pointers.erase(event.pointerId);  // a hover, not a touch
  // Pointer 0 alone drives the mouse functions. Its hover moves still update the primary position,
  // although their map entry was just erased.
  if (event.pointerId != 0) return;
  if (event.kind != Kind::PointerCancel) _primaryPosition = event.position;
  if (event.kind == Kind::PointerDown && !wasHeld) _primaryDown = true;
  if ((event.kind == Kind::PointerUp || event.kind == Kind::PointerCancel) && wasHeld)
    _primaryUp = true;
}

// --- Input ---

namespace {
// T cannot be deduced from the default argument, so callers name it.
template <class T, class F>
T Read(F read, T fallback = T{}) {
  InputSystem* input = InputSystem::Current();
  return input ? read(*input) : fallback;
}

InputSystem* Receiver() {
  InputSystem* input = InputSystem::Current();
  if (!input) Log::Warning("Input was fed while no engine runs; it is dropped");
  return input;
}

void FeedPointer(FedInput::Kind kind, glm::vec2 position, int id) {
  if (InputSystem* input = Receiver())
    input->Feed(FedInput{.kind = kind, .pointerId = id, .position = position});
}

void FeedKey(FedInput::Kind kind, Key key) {
  if (InputSystem* input = Receiver()) input->Feed(FedInput{.kind = kind, .key = key});
}
}  // namespace

glm::vec2 Input::MousePosition() {
  return Read<glm::vec2>([](InputSystem& s) { return s.PrimaryPosition(); });
}
bool Input::GetMouseButton(int button) {
  return button == 0 && Read<bool>([](InputSystem& s) { return s.PointerHeld(0); });
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 && Read<bool>([](InputSystem& s) { return s.PrimaryDownThisFrame(); });
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && Read<bool>([](InputSystem& s) { return s.PrimaryUpThisFrame(); });
}

int Input::TouchCount() {
  // Touches that ended this frame are included, so their last phase can still be read.
  return Read<int>([](InputSystem& s) { return static_cast<int>(s.Pointers().size()); });
}

// The index is a place in the map, ordered by finger id, not the id itself: with fingers 2 and 5,
// index 1 is finger 5. An index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
  InputSystem* input = InputSystem::Current();
  if (!input || index < 0 || index >= static_cast<int>(input->Pointers().size())) return {};
  auto it = input->Pointers().begin();
  std::advance(it, index);
  const auto& [id, p] = *it;
  Touch touch;
  touch.FingerId = id;
  touch.Position = p.position;
  touch.DeltaPosition = p.delta;
  // Ended outranks began, so a press and release within one frame shows only as Ended; likewise a
  // touch that began and moved shows as Began.
  if (p.ended) {
    touch.Phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  } else if (p.began) {
    touch.Phase = TouchPhase::Began;
  } else {
    touch.Phase = p.delta != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
  }
  return touch;
}

bool Input::GetKey(Key key) {
  return Read<bool>([key](InputSystem& s) { return s.KeyHeld(key); });
}
bool Input::GetKeyDown(Key key) {
  return Read<bool>([key](InputSystem& s) { return s.KeyDownThisFrame(key); });
}
bool Input::GetKeyUp(Key key) {
  return Read<bool>([key](InputSystem& s) { return s.KeyUpThisFrame(key); });
}

// --- InputFeed ---

void InputFeed::PointerDown(glm::vec2 screen, int pointerId) {
  FeedPointer(FedInput::Kind::PointerDown, screen, pointerId);
}
void InputFeed::PointerMove(glm::vec2 screen, int pointerId) {
  FeedPointer(FedInput::Kind::PointerMove, screen, pointerId);
}
void InputFeed::PointerUp(glm::vec2 screen, int pointerId) {
  FeedPointer(FedInput::Kind::PointerUp, screen, pointerId);
}
void InputFeed::PointerCancel(int pointerId) {
  FeedPointer(FedInput::Kind::PointerCancel, glm::vec2(0.0f), pointerId);
}
void InputFeed::KeyDown(Key key) { FeedKey(FedInput::Kind::KeyDown, key); }
void InputFeed::KeyUp(Key key) { FeedKey(FedInput::Kind::KeyUp, key); }
// Both events are applied in the same frame: for a key not already held, GetKeyDown and GetKeyUp
// are true in it while GetKey is false.
void InputFeed::KeyPress(Key key) {
  KeyDown(key);
  KeyUp(key);
}
void InputFeed::Tap(glm::vec2 screen, int pointerId) {
  if (InputSystem* input = Receiver()) input->Tap(screen, pointerId);
}
void InputFeed::Feed(const FedInput& input) {
  if (InputSystem* system = Receiver()) system->Feed(input);
}
Signal<InputSystem, const FedInput&>& InputFeed::Fed() {
  if (InputSystem* input = InputSystem::Current()) return input->fed;
  // Subscriptions made here stay here; they do not move to an engine started later.
  static Signal<InputSystem, const FedInput&> detached;  // no engine: nothing is fed
  return detached;
}

}  // namespace dh
