#pragma once
// A booster pickup in the wall (tag "Booster", a sphere trigger). The drill
// head collects it on contact: the scene's BoostConditions picks one of its
// five hidden reward children, which is detached to the scene root and
// shown, where it acts once (BoosterReward, Tnt); the pickup hides.

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class BoostConditions;

class Booster : public Component {
 public:
  static constexpr const char* kTag = "Booster";

  Ref<BoostConditions> _boostConditions;     // found when the pickup starts
  bool _got = false;                         // collected
  std::array<Ref<GameObject>, 5> _boosters;  // the rewards, hidden children (editor data)

  void Start() override;
  // Releases one reward; a pickup gives at most one, however long the head touches it.
  void GetBooster();
};

}  // namespace dh
