#pragma once
// The booster button of a run. On qualifying runs (the remote switch
// RVBoosters on, a return count above 5 and even) it appears once the
// publishing SDK has an interstitial and the level is 20-39 % dug, offering
// a missile salvo, a x3 sell multiplier or extra fuel. The first use is
// free; later uses show the interstitial "Boost_" + the type's name first
// and award when it is done. At most one offer per run; the run's end
// withdraws it.

#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/table_reader.h"

namespace dh {

class MissileLauncher;
class Text;
class UiImage;

enum class BoostButtonType : int { Missile = 0, Multiplier = 1, ExtraOil = 2 };
const char* BoostButtonTypeName(BoostButtonType type);
inline constexpr std::pair<const char*, BoostButtonType> kBoostButtonTypeNames[] = {
    {"Missile", BoostButtonType::Missile},
    {"Multiplier", BoostButtonType::Multiplier},
    {"ExtraOil", BoostButtonType::ExtraOil}};

// The button's look for one booster type (editor data).
struct BoostButtonSettings {
  BoostButtonType ButtonType = BoostButtonType::Missile;
  std::string ButtonText;  // a text key of the translation table
  std::string sprite;      // the icon's picture
  glm::vec4 color{1.0f};   // the icon's tint

  template <class F>
  void Fields(F&& field) {
    field("ButtonType", ButtonType, table::Required, table::Names{kBoostButtonTypeNames});
    field("ButtonText", ButtonText, table::Required, table::Length{1});
    field("sprite", sprite);
    field("color", color);
  }
};

class ExcavatorBoosterController : public SingletonMB<ExcavatorBoosterController> {
 public:
  static constexpr int kExtraOil = 60;
  static constexpr int kMultiplier = 3;

  // --- Editor data ---
  std::vector<BoostButtonSettings> ButtonSettings;
  Ref<MissileLauncher> Launcher;  // hidden until a salvo is awarded
  Ref<GameObject> BoostButton;
  Ref<GameObject> VideoImage;
  Ref<Text> BoostDescription;
  Ref<UiImage> icon;

  BoostButtonType CurrentBoost = BoostButtonType::Missile;

  // The screen file's references; the launcher, a scene object, is the
  // scene's to set.
  template <class F>
  void Fields(F&& field) {
    field("ButtonSettings", ButtonSettings);
    field("BoostButton", BoostButton);
    field("VideoImage", VideoImage);
    field("BoostDescription", BoostDescription);
    field("icon", icon);
  }

  void Start() override;

  void OnGameStart();
  void OnGameEnd();
  void OnClick();
  void SetBooster(BoostButtonType type);
  void AwardBooster();

  // True while the free first use is not spent ("First_Time_RV_Boost" 0).
  static bool FirstUse();
  static void SetFirstUse(bool first);
  // A run with this return count may offer the button.
  static bool QualifyingRun(int returnCount) { return returnCount > 5 && returnCount % 2 == 0; }
  // The type a draw v in [0, 1] offers once the button shows.
  static BoostButtonType TypeOfDraw(float v);
  // The interstitial placement of a paid use.
  static std::string Placement(BoostButtonType type);

 private:
  Routine ButtonRoutine();
  void StopOffer();

  Connection _gameStart, _gameEnd;
  RoutineId _routine = 0;
};

}  // namespace dh
