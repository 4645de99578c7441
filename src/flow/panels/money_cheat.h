#pragma once
// A developer's money shortcut on the settings panel: ten clicks of its
// button within 6 s of each other add 8000 money. It works only in
// development builds (the CMake option DRILLHEAD_DEVELOPMENT_BUILD, off in
// the release and CI presets) and only while the settings panel shows.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class GameProperties;

class MoneyCheat : public Component {
 public:
  static constexpr int kClicks = 10;
  static constexpr float kMoney = 8000.0f;
  static constexpr float kResetSeconds = 6.0f;

  // True in development builds; the scene adds the shortcut only then.
  static bool enabled;

  Ref<GameObject> _settingsPanel;
  Ref<GameProperties> gameProperties;
  int ClickCount = 0;

  void ButtonClicked();

  template <class F>
  void Fields(F&& field) {
    field("_settingsPanel", _settingsPanel);
  }

 private:
  Routine ResetCount();
  RoutineId cor = 0;
};

}  // namespace dh
