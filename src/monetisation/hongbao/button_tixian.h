#pragma once
// The cash-out button of the game's own interface: visible (at the scale it
// had when first enabled) only while red envelopes are enabled, hidden by
// zero scale otherwise; a click opens the cash-out window.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace dh {

class ButtonTixian : public Component {
 public:
  glm::vec3 initScale{1.0f, 1.0f, 1.0f};

  void OnEnable() override;
  void Update() override;
  void OnClickButton();

 private:
  bool _started = false;
};

}  // namespace dh
