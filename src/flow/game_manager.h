#pragma once
// The game controller of the "GamePlay" scene: owns the game state, shows the
// menu, in-game and end-of-run screens, starts and closes runs, keeps the
// persisted level counter and raises the two game events the gameplay,
// economy and onboarding components subscribe to. The level outcomes (out of
// fuel, level complete, the timed double-coin buff, the add-fuel offer) are
// its own operations too.
//
// The controller lives on the scene object "Manager", which also carries
// GameProperties, Upgrade, Shop, TapControl, GameplayHaptic, ASMRSwicher,
// LostFuelScreen and Progress. Later subsystems attach to its run phases
// (kernel/run_phases.h) instead of being called from here.
// Everything runs on the main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/game_controller.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

// Interface and animation facilities.
class Animator;
class Button;
class UiImage;
class RectTransform;
class Text;
// Scene objects of other subsystems the controller works on.
class MapCreatorEditor;
class Map;
class Sell;
class PowerTimer;
class GameProperties;

// The game state, the game events, the run's shared values and the
// registered components are the controller's contract (GameController);
// the screens, the operations and the run phases' order are here.
class GameManager : public SingletonMB<GameManager, GameController> {
 public:
  // --- Set by the scene (content builders) ---
  // Screens and objects, in the editor's declaration order. The underscore
  // names are the editor's serialized field names.
  Ref<GameObject> _menu;
  Ref<GameObject> _game;
  Ref<GameObject> _setting;           // the add-fuel offer waits while it is visible
  Ref<GameObject> unLockPanel;        // skin-unlock panel
  Ref<GameObject> addOil;             // add-fuel offer panel
  Ref<GameObject> doubleVideoImage;   // video icon on the double-coin button; may be absent
  Ref<GameObject> _outOf;             // end-of-run summary; animator bool "canContinue"
  Ref<GameObject> _outOfOilRv;        // refill-for-a-video screen; animator trigger "p"
  Ref<GameObject> _outOfMoneyRv;      // further end-of-run offer; only hidden here
  Ref<GameObject> _bonusLevelRv;      // bonus-level offer screen
  Ref<GameObject> _bonusLevelBanner;  // shown during a bonus-level run
  Ref<Animator> _camAnim;             // camera animation; bool "isGame"
  Ref<RectTransform> _joy;            // joystick area, moved on and off screen
  Ref<GameObject> _finish;            // level-complete screen
  Ref<GameObject> _sky;
  Ref<UiImage> _1;
  Ref<UiImage> _2;
  Ref<Text> _3;
  Ref<Text> _earned;  // "+" and the run's earnings
  // The add-money panel's object; its own component comes with the side panels.
  Ref<GameObject> addMoney;
  Ref<GameObject> noThankBtn;  // decline button of the refill screen
  Ref<GameObject> PlayButton;
  // The wall, the sell point and the power timer the runs reset.
  Ref<MapCreatorEditor> levelGenerator;
  Ref<dh::Map> wallMap;
  Ref<dh::Sell> sellPoint;
  Ref<dh::PowerTimer> powerTimer;

  // The fields above by their serialized names, for the scene's data.
  template <class F>
  void Fields(F&& field) {
    field("_menu", _menu);
    field("_game", _game);
    field("_setting", _setting);
    field("unLockPanel", unLockPanel);
    field("addOil", addOil);
    field("doubleVideoImage", doubleVideoImage);
    field("_outOf", _outOf);
    field("_outOfOilRv", _outOfOilRv);
    field("_outOfMoneyRv", _outOfMoneyRv);
    field("_bonusLevelRv", _bonusLevelRv);
    field("_bonusLevelBanner", _bonusLevelBanner);
    field("_camAnim", _camAnim);
    field("_joy", _joy);
    field("_finish", _finish);
    field("_sky", _sky);
    field("_1", _1);
    field("_2", _2);
    field("_3", _3);
    field("_earned", _earned);
    field("addMoney", addMoney);
    field("noThankBtn", noThankBtn);
    field("PlayButton", PlayButton);
    field("levelGenerator", levelGenerator);
    field("wallMap", wallMap);
    field("sellPoint", sellPoint);
    field("powerTimer", powerTimer);
    field("addMoneyBtn", addMoneyBtn);
    field("doubleMoneyBtn", doubleMoneyBtn);
    field("doubleMoneyTxt", doubleMoneyTxt);
  }

  // --- Set by code ---
  bool finised = false;  // the level was completed in this scene: no more runs start or end
  Ref<GameProperties> gameProperties;

  int32_t addOilTime = 40;  // seconds between add-fuel offers
  float passLevelTime = 0;  // real time since start-up when the current run started

  Ref<Button> addMoneyBtn;
  Ref<Button> doubleMoneyBtn;
  Ref<Text> doubleMoneyTxt;

  // --- Persisted level counter and return count ---
  static int32_t ReturnCount();
  static void SetReturnCount(int32_t value);

  // --- Controller core ---
  void Start() override;
  void ReplaceControls(dh::Joystick* joystick, bool tapControl) override;
  void StartGame();
  void FirstLaunch();
  void FinishGame();
  void ResetProgress();
  void EndGame() override;
  void BackToMenu();
  void GetNextLevel();
  void GetLastLevel();
  void ShowLoadingsScreen() {}  // a hook the scene may call; this game shows nothing there

  // --- Level outcomes ---
  void OilLostNoRV();
  void OilLostOilRV();
  void ShowPlaque();
  void ShowBtn();
  void ShowBonusLevelRVScreen();
  void FIllTank();
  void GetXMoney();
  void ShowAddOil();
  void OnClickAddOil();
  // Hides an open add-fuel offer as its close button does (an end-of-run
  // screen is opening over the run).
  void CloseAddOilOffer();
  // The refill screen's decline: closes the screen and its message ad, then
  // the run (nothing once the level is complete).
  void DeclineRefill();
  void TryShowSkinUnlock() override;
  void FinishLevel() override;
  void OnEndGame();
  void SetTime();
  Routine ShowTime();
  void StopTime();
  // The fuel gauge ran empty: LostFuelScreen.FuelLost on this object.
  void FuelLost() override;
  // The scene's OnboardingManager's answers (none: the onboarding is over).
  bool IsOnboardingActive() const override;
  IncrementalButtonStates GetIncrementalStates() const override;

  // True when the menu is idle: the skin-unlock, add-fuel and add-money panels
  // are hidden and the state is GameMain.
  bool IsMenuIdle() const override;
  // A bonus level is active or the level map is a bonus level.
  bool IsBonusRun() const override;
  int32_t GameCount() const { return _gameCount; }
  // The run's earnings so far (the sell point's), 0 without a sell point.
  float RunEarnings() const;

  // The shop canvas may show: a shop is enabled, the player has returned to
  // the menu more than twice and the onboarding is not active.
  static bool ShopCanvasMayShow();
  // The try-a-skin offer is due at a run start: the "FirstOpenTry" rule holds
  // for the level, or this is the fourth run ever started.
  static bool SkinTrialDueAtStart(int32_t level, int32_t startTimeCount);
  // The add-fuel period from the channel's "cp": whole seconds; text that is
  // not a whole number, and values of zero or less, give 40.
  static int32_t ParseAddOilPeriod(std::string_view text);
  // The run's earnings as the screens show them: "+" and a whole number, rounded up.
  static std::string EarnedText(float earnings);
  // Remaining buff time as "hh:mm:ss".
  static std::string CountdownText(int32_t seconds);

 private:
  void ApplyShopCanvasDecision();
  void ShowRunInterface();
  void ReportRunStart();
  void StartAddOilOffers();
  void StopAddOilOffers();
  void OnServerAddOilPeriod(const std::string& value);
  void SendInGameStatistics(float runSeconds);
  void ReleaseExcavator();
  void RestoreWall(bool bonusRun);
  Routine EndGameRoutine();
  Routine BackToMenuRoutine();
  Routine OilLostNoRVRoutine();
  Routine RestartLevelRoutine();
  void SetCanContinue(bool value);
  // The gauge's fuel is above 0 and below its maximum.
  bool FuelPartlyUsed() const;

  int32_t _gameCount = 0;  // runs finished since the scene was loaded
  RoutineId _showTime = 0;
};

}  // namespace dh
