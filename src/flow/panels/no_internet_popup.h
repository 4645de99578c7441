#pragma once
// The connectivity watcher. One per process: it keeps its object across
// scene loads and a second one removes itself. It keeps the no-internet
// pop-up ("NoInternetPopUp") hidden and polls the device's reachability,
// every second while offline and every 3 s otherwise. The pop-up is never
// shown: the game plays offline, and only the polling adapts.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class NoInternetPopup : public Component {
 public:
  static constexpr const char* kPanelName = "NoInternetPopUp";
  static constexpr float kOfflinePeriod = 1.0f;
  static constexpr float kOnlinePeriod = 3.0f;

  static inline Ref<NoInternetPopup> instance;

  Ref<GameObject> panel;
  bool _internetOff = true;

  void Awake() override;
  void Start() override;
  // A new level began: the pop-up is hidden.
  void LevelChanged();

  template <class F>
  void Fields(F&& field) {
    field("panel", panel);
  }

 private:
  Routine Watch();
  void HidePanel();

  Connection _levelChanged;
};

}  // namespace dh
