#pragma once
// A short-lived blast zone: for kLifetime after it appears, every intact
// block (not one with a gem) its trigger touches comes loose where it
// stands, without a push, and counts towards the level. The fifth reward
// of a booster pickup is one.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Collider;
class Progress;

class Tnt : public Component {
 public:
  static constexpr float kLifetime = 2.0f;  // seconds

  Ref<Progress> _progress;  // found when it starts

  void Start() override;
  void OnTriggerStay(Collider* other) override;
};

}  // namespace dh
