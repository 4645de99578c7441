#pragma once
// The engine's input system: queued input events, the raw per-frame input
// state, the device settings and the interface's pointer routing. It runs
// first in every frame.

#include <bitset>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/input.h"

namespace dh {

class Button;
class PointerDispatcher;

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  int pointerId = 0;
  glm::vec2 position{0.0f};
  Key key = Key::Back;
  bool routed = false;  // already routed to the interface (taps)
};

struct DeviceSettings {
  SystemLanguage language = SystemLanguage::Unknown;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  RuntimePlatform platform = RuntimePlatform::Desktop;
};

class InputSystem final : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  // The running engine's input system, or nullptr.
  static InputSystem* Current();

  void BeginFrame() override;
  void LateUpdate() override;

  // Takes an event in for the next frame (InputFeed), and tells Fed().
  void Feed(const FedInput& input);
  // InputFeed::Tap.
  void Tap(glm::vec2 screen, int pointerId);
  // Routes a pointer event to the interface now; the raw state takes it in
  // the next frame as usual.
  void RouteNow(InputEvent event);
  // A pointer id no finger is using now.
  int FreePointer() const;

  struct PointerState {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    bool held = false;
    bool began = false;
    bool ended = false;
    bool canceled = false;
  };
  const std::map<int, PointerState>& Pointers() const { return _pointers; }
  glm::vec2 PrimaryPosition() const { return _primaryPosition; }
  bool PrimaryDownThisFrame() const { return _primaryDown; }
  bool PrimaryUpThisFrame() const { return _primaryUp; }
  bool KeyHeld(Key key) const { return _held[Index(key)]; }
  bool KeyDownThisFrame(Key key) const { return _down[Index(key)]; }
  bool KeyUpThisFrame(Key key) const { return _up[Index(key)]; }
  bool PointerHeld(int id) const;

  DeviceSettings device;
  PointerDispatcher& Dispatcher() { return *_dispatcher; }
  Event<Button*> buttonClicked;              // see Ui::ButtonClicked
  Signal<InputSystem, const FedInput&> fed;  // see InputFeed::Fed

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  void StartFrame();
  void Apply(const InputEvent& event);

  std::vector<InputEvent> _queue;
  std::map<int, PointerState> _pointers;
  glm::vec2 _primaryPosition{0.0f};
  bool _primaryDown = false;
  bool _primaryUp = false;
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::bitset<kKeys> _held, _down, _up;
  std::unique_ptr<PointerDispatcher> _dispatcher;
};

}  // namespace dh
