#pragma once
// Chooses the screen shown when the tank runs dry: a plain summary when no
// rewarded video is available, the bonus-level offer when it may be offered,
// otherwise the refill-for-a-video screen. Lives on the "Manager" object.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Text;
class Sell;

class LostFuelScreen : public Component {
 public:
  // --- Set by the scene ---
  Ref<GameObject> _baseScreen;          // with an animator
  Ref<GameObject> _getMoreMoneyScreen;  // with an animator
  Ref<GameObject> _getMoreFuelScreen;   // with an animator
  Ref<GameObject> _GetXButton;          // triple-earnings button
  Ref<GameObject> fillTankButton;       // refill button
  Ref<GameObject> videoImage;           // video icon on those buttons
  Ref<Text> _earned;                    // "+" and the run's earnings
  Ref<Text> _getX;                      // caption of the triple-earnings button
  Ref<Sell> _sell;                      // kept for the scene; not read

  template <class F>
  void Fields(F&& field) {
    field("_baseScreen", _baseScreen);
    field("_getMoreMoneyScreen", _getMoreMoneyScreen);
    field("_getMoreFuelScreen", _getMoreFuelScreen);
    field("_GetXButton", _GetXButton);
    field("fillTankButton", fillTankButton);
    field("videoImage", videoImage);
    field("_earned", _earned);
    field("_getX", _getX);
    field("_sell", _sell);
  }

  // While the run is still on, the closing screens' earnings follow the
  // blocks still rolling into the pit, so the refill screen and the summary
  // after it show the same amount.
  void Update() override;

  // The fuel gauge is empty (or a bonus-level video was not completed).
  void FuelLost();
  // The refill screen, or the plain summary when no video is available.
  void ShowScreen();

 private:
  // The level progress as a whole percentage.
  static int ProgressPercent();
};

}  // namespace dh
