/*
 * Hides both joysticks and the tap panel, then picks one steering style from the remote settings
 * and hands it to the game controller. Only the tap panel is switched back on here; a joystick
 * goes to ReplaceControls.
 */
#include "gameplay/steering/input_switch.h"

#include "kernel/game_controller.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/joystick.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"

namespace dh {
namespace {

void Hide(Component* component) {
  if (component) component->GetGameObject()->SetActive(false);
}

}  // namespace

void InputSwitch::Start() {
  Hide(DefaultJoystick.Get());
  Hide(NewJoystick.Get());
  if (GameObject* panel = TapPanel.Get()) panel->SetActive(false);

  // Tap steering wins whenever it is switched on, whatever the joystick test says.
  const bool tap = RemoteConfig::TapControlConfig.IsEnabled;
  const bool newJoystick = !tap && RemoteConfig::ABTestConfig.NewInput;
  // The default joystick is passed along even for tap steering, so the flag is what tells the two
  // cases apart.
  if (GameController* controller = GameController::Current())
    controller->ReplaceControls(newJoystick ? NewJoystick.Get() : DefaultJoystick.Get(), tap);
  if (Canvas* canvas = thisCanvas.Get()) canvas->SetSortingOrder(newJoystick ? 0 : 10);
  if (tap)
    if (GameObject* panel = TapPanel.Get()) panel->SetActive(true);
}

}  // namespace dh
