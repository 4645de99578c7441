#pragma once
// What every subsystem knows of the game controller: the game state, the two
// game events, the run's values others read (start boost, coin factor), the
// components that register with it, and the few operations the subsystems
// below the game flow call on it. The controller itself is GameManager
// (flow/game_manager.h), a scene singleton built on this class; the run
// phases it raises are in kernel/run_phases.h.
//
// The registered components are named here, never included: the kernel
// stores their handles, the layers that own them use them.

#include <cstdint>

#include "kernel/incremental_button_states.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace dh {

class Cam;
class Control;
class GameplayAudio;
class GameplayHaptic;
class Joystick;
class Oil;
class UIAudio;

class GameController : public Component {
 public:
  enum class GameState : int32_t {
    GameMain = 0,   // menu
    GameStart = 1,  // a run is in progress
    GameEnd = 2,    // the run is over and its closing screens are running
  };

  // The scene's controller, or nullptr when the scene has none.
  static GameController* Current() { return SceneInstance<GameController>::Get(); }

  GameState gameState = GameState::GameMain;

  // Raised by the controller when a run starts and when it has been closed;
  // callbacks run in the order they were connected.
  Signal<GameController> OnGameStart;
  Signal<GameController> OnGameEnd;

  bool BoostLevel = false;  // the run was started with the rewarded start boost
  int32_t cionNum = 1;      // coin factor: 2 while the double-coin buff runs

  // --- Registered by the components themselves (or set by the scene) ---
  Ref<Oil> currentOilUI;  // the fuel gauge every part reaches (its OilUISwitcher sets it)
  Ref<dh::Cam> Cam;
  Ref<dh::Control> Control;  // owns the steering source
  Ref<dh::GameplayAudio> GameplayAudio;
  Ref<dh::UIAudio> UIAudio;
  Ref<dh::GameplayHaptic> GameplayHaptic;  // taken from the controller's object by ReplaceControls
  Ref<dh::Joystick> Joystick;              // the joystick chosen by ReplaceControls

  // --- Operations for the subsystems below the game flow ---
  // The steering set-up chose its input: tap steering, or the joystick.
  virtual void ReplaceControls(dh::Joystick* joystick, bool tapControl) = 0;
  // The level-progress counter reached the level's end.
  virtual void FinishLevel() = 0;
  // The fuel gauge ran empty: the out-of-fuel screen decides what follows.
  virtual void FuelLost() = 0;
  // True when the menu is idle: the state is GameMain and no side panel
  // (skin unlock, add fuel, add money) is open.
  virtual bool IsMenuIdle() const { return gameState == GameState::GameMain; }
  // A bonus level is active or the level map is a bonus level.
  virtual bool IsBonusRun() const { return false; }
  // Announces and equips a skin a mission unlocked (the skin missions call
  // it for length missions at the purchase itself).
  virtual void TryShowSkinUnlock() {}
  // The onboarding's answers, for the shop and the skin missions: whether it
  // still holds the shop back, and the upgrade buttons it shows now. Without
  // an onboarding it is over and every button shows.
  virtual bool IsOnboardingActive() const { return false; }
  virtual IncrementalButtonStates GetIncrementalStates() const { return AllIncrementalVisible(); }
  static IncrementalButtonStates AllIncrementalVisible() {
    return {.LongVisible = true, .OilVisible = true, .PowerVisible = true, .SizeVisible = true};
  }
  // Closes the run through the closing screens (a bonus level was accepted).
  virtual void EndGame() = 0;

 protected:
  // The game events are raised by the controller (what derives from this class) alone.
  static void Raise(Signal<GameController>& event) { event.Raise(); }
};

}  // namespace dh
