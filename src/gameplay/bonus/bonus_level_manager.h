#pragma once
// The bonus-level cadence and offer. Runs are counted towards the next offer
// ("bonus_level_game_count": +2 for a run that starts with at least a third
// of the tank, +1 otherwise); the run start that reaches the remote
// GamesBetweenBonusLevels arms the offer, which the out-of-fuel flow then
// shows instead of its usual screen (the run phase BonusLevelOffer).
// Accepting (free the first time, after the rewarded video "Bonus_Level"
// later) activates the bonus level: the controller closes the run, builds
// the bonus wall and starts the bonus run at once. With the remote switch
// off no offer is ever made.
//
// The bonus level is active from activation until the activating run's end
// raises the return count: `m_BonusLevelReturnId` holds the return count at
// activation and is never stored, so a scene reload ends it.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/item.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class UiImage;

class BonusLevelManager : public SingletonMB<BonusLevelManager> {
 public:
  static constexpr const char* kPlacement = "Bonus_Level";

  // --- Editor data ---
  Ref<GameObject> _RVIcon;          // video icon on the accept button
  Ref<GameObject> _noThanksButton;  // the decline button
  Ref<UiImage> _bonusLevelIcon;     // the offer's picture
  std::vector<Item> _skins;         // the skins, for the equipped one's IconBonus picture

  // The screen file's references; the skins come from the item table.
  template <class F>
  void Fields(F&& field) {
    field("_RVIcon", _RVIcon);
    field("_noThanksButton", _noThanksButton);
    field("_bonusLevelIcon", _bonusLevelIcon);
  }

  // --- Set by code ---
  bool CanShowBonusLevelRV = false;
  int32_t m_BonusLevelReturnId = -1;

  void Start() override;

  bool IsBonusLevelActive() const;
  static int32_t GamesSinceLastBonusLevel();
  static void SetGamesSinceLastBonusLevel(int32_t games);
  static int32_t NumberBonusLevelActivated();
  static void SetNumberBonusLevelActivated(int32_t count);

  void OnGameStarted();
  void OnGameEnded();
  // The offer's accept button.
  void OnRVClicked();

  // The runs a start adds to the count: 2 with at least a third of the tank.
  static int32_t RunsCounted(float fuel, float capacity) { return fuel >= capacity / 3.0f ? 2 : 1; }
  // The offer's picture: the equipped skin's IconBonus, "" when none is known.
  std::string BonusIcon() const;

 private:
  void Activate();
  Connection _gameStart, _gameEnd, _activeQuestion, _offerQuestion;
};

}  // namespace dh
