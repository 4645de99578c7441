#pragma once
// The named points of the game controller's run phases, where the other
// subsystems attach. This header is the one table of them: the points in the
// order the controller reaches them, each with where it is raised and who
// runs there. A subsystem connects when it starts and keeps the returned
// Connection, which detaches it when it goes; handlers of one point run in
// the order they connected. Only the game flow raises them.
//
// Three kinds of point:
//   Signal    tells: every handler runs.
//   Question  asks: the answer is whether any handler says yes (no handler: no).
//   Handoff   hands over a continuation: its handler runs it when it is done,
//             or drops it; with no handler the continuation runs at once, so
//             the controller's order is the same with or without a subscriber.

#include <functional>
#include <utility>

#include "kernel/item.h"
#include "platform/engine/event.h"

namespace dh {

class GameManager;

class LostFuelScreen;
class MoneyCheat;
class RunPhases;

using Continuation = std::function<void()>;

class Question {
 public:
  [[nodiscard]] Connection Connect(std::function<bool()> answer) {
    return _answers.Connect([answer = std::move(answer)](bool& yes) { yes = answer() || yes; });
  }
  size_t Count() const { return _answers.Count(); }

 private:
  friend RunPhases;
  bool Ask() {
    bool yes = false;
    _answers.Raise(yes);
    return yes;
  }
  Event<bool&> _answers;
};

class Handoff {
 public:
  // Expects one handler: each handler is given the continuation.
  [[nodiscard]] Connection Connect(std::function<void(Continuation)> handler) {
    return _handlers.Connect(
        [handler = std::move(handler)](const Continuation& next) { handler(next); });
  }
  size_t Count() const { return _handlers.Count(); }

 private:
  friend RunPhases;
  void Pass(Continuation next) {
    if (_handlers.Count() > 0)
      _handlers.Raise(next);
    else if (next)
      next();
  }
  Event<const Continuation&> _handlers;
};

class RunPhases {
 public:
  // --- Scene start (GameManager::Start) -----------------------------------
  // The shop canvas decision: ShopCanvas.Show (true) or Hide (false). Raised
  // at scene start once a run was ever started, at every return to the menu,
  // and with false at every run start.
  static inline Signal<RunPhases, bool> ShopCanvas;
  // The level changed: NoInternetPopup.LevelChanged.
  static inline Signal<RunPhases> LevelChanged;
  // With the remote boosters switch on, at scene start and after every run:
  // BoosterSpawn.Refrash.
  static inline Signal<RunPhases> RespawnBoosters;
  // Whether to offer a red envelope now: HongbaoCtrl.CheckShowHongbao.
  static inline Signal<RunPhases> RedEnvelopeCheck;

  // --- Run start (StartGame) ----------------------------------------------
  // A bonus level is active: BonusLevelManager.IsBonusLevelActive. Asked
  // with the wall's own bonus flag at run start (banner), at run end (wall
  // regeneration, delayed return) and when EndGame's closing routine ends.
  static inline Question BonusLevelActive;
  // The try-a-skin offer is due (the "FirstOpenTry" rule, or the fourth run
  // ever started): WeaponTry.Show.
  static inline Signal<RunPhases> SkinTrialOffer;

  // --- Run end (FinishGame) -----------------------------------------------
  // The upgrade buttons follow the new levels and balance: Shop.CheckButtons.
  static inline Signal<RunPhases> RefreshUpgradeButtons;
  // With bonus levels switched on, the equipped skin again: SkinApplicator.ApplySkin.
  static inline Signal<RunPhases> ReapplySkin;
  // (then RespawnBoosters, above)

  // --- Closing screens: the interstitial pacing ---------------------------
  // A game is counted (Ads.AddGameBetween): yes when enough games have
  // passed for a forced interstitial. Counted on the out-of-fuel summary and
  // twice on the way back to the menu.
  static inline Question CountGame;
  // An interstitial when the pacing allows one: AdsUtil.TryShowInterstitial.
  // The continuation (may be empty) follows it.
  static inline Handoff TryShowInterstitial;
  // An interstitial now: AdsUtil.ForceInterstitial.
  static inline Handoff ForceInterstitial;

  // --- Out of fuel (LostFuelScreen.FuelLost) ------------------------------
  // The bonus-level video may be offered now: BonusLevelManager.CanShowBonusLevelRV.
  static inline Question BonusLevelOffer;

  // --- Back at the menu: a skin a mission unlocked (TryShowSkinUnlock) ----
  // SkinUnlockPopUp.Show of the skin container's pop-up, before the skin is equipped.
  static inline Signal<RunPhases, const Item&> ShowSkinUnlock;

  // Level completion reports its mission progress through MissionProgress
  // (kernel/mission_progress.h).

 private:
  friend GameManager;
  friend LostFuelScreen;
  friend MoneyCheat;  // refreshes the upgrade buttons after its money

  template <class... Args, class... Given>
  static void Raise(Signal<RunPhases, Args...>& point, Given&&... given) {
    point.Raise(std::forward<Given>(given)...);
  }
  static bool Ask(Question& point) { return point.Ask(); }
  static void Pass(Handoff& point, Continuation next) { point.Pass(std::move(next)); }
};

}  // namespace dh
