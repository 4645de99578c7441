#pragma once
// The main menu's start-boost offer: while the menu shows (and the remote
// switch allows it) the boost button appears whenever a rewarded video is
// available; watching one starts the next run with the boost.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class MenuView : public Component {
 public:
  Ref<GameObject> BoostRV;  // the start-boost button (set by the scene)

  template <class F>
  void Fields(F&& field) {
    field("BoostRV", BoostRV);
  }

  void OnEnable() override;
  // The start-boost button: a rewarded video, then a boosted run.
  void OnClick_BoostGame();

 private:
  // Every 0.5 s the button follows the video's availability. It ends by
  // itself when the menu is hidden.
  Routine FollowVideoAvailability();
};

}  // namespace dh
