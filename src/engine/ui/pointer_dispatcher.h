#pragma once
// Routes pointer events to interface objects (rules in
// platform/engine/ui/pointer_events.h). One record per finger.

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/pointer_events.h"

namespace dh {

class PointerDispatcher {
 public:
  void Down(int id, glm::vec2 position);
  void Move(int id, glm::vec2 position);
  void Up(int id, glm::vec2 position);
  void Cancel(int id);
  // Releases every press at once (the dispatcher was switched off).
  void ReleaseAll();

  // What the last press and release of a pointer reached (for taps).
  struct Outcome {
    Ref<GameObject> hit;      // raycast target at the release
    Ref<GameObject> pressed;  // the pressed object
    Ref<GameObject> clicked;  // the object that took the click, if any
    bool swallowed = false;   // the click reached a widget that is not interactable
  };
  const Outcome& LastOutcome() const { return _last; }

 private:
  struct Pointer {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    Ref<GameObject> hit;
    std::vector<Ref<GameObject>> hovering;  // objects that got Enter and no Exit yet
    Ref<GameObject> pressed;
    Ref<GameObject> drag;
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void Release(int id, Pointer& p, bool click);
  void UpdateHover(Pointer& p, GameObject* target, int id);
  void ExitAll(Pointer& p, int id);
  void UpdateDrag(Pointer& p, int id);
  PointerEvent MakeEvent(const Pointer& p, int id) const;

  std::map<int, Pointer> _pointers;
  Outcome _last;
};

}  // namespace dh
