#pragma once
// What an animator's state looks like: of the object's children, the one
// named like the current state is shown and the other named states hidden
// ("Off" and "On" of a switch). Follows the animator on every state change.

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace dh {

class StateLook : public Component {
 public:
  void Start() override;
  void Update() override;

 private:
  void Show(const std::string& state);
  std::string _shown;
};

}  // namespace dh
