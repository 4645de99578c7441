/*
 * Counts mission progress in stored counters and unlocks a mission's linked skin once its goal is
 * reached. Reports from MissionProgress::OnProgress, connected in Start, and the day count made
 * there both end in ProgressMission. An unlock leaves the skin's ID in kUnlockedItem until a run
 * starts, and a length mission also asks the game controller to show it at once. The status text
 * and the pop-up only present this state.
 */
#include "economy/skin_missions.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "economy/inventory_manager.h"
#include "kernel/delay_timer_manager.h"
#include "kernel/game_controller.h"
#include "kernel/local_clock.h"
#include "kernel/localization/localization.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "kernel/text_extension.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

// A play day counts when the scene starts on a later local date than the
// last start (a restart within the day counts nothing, nor does a clock set
// back).
bool OnALaterDate(int64_t now, int64_t last) {
  using std::chrono::days;
  using std::chrono::seconds;
  // Rounds down to whole days, so the calendar date decides and not the hours between: 86399 is
  // day 0 and 86400 is day 1, one second later, while 86400 and 172799 are the same day.
  const auto date = [](int64_t time) { return std::chrono::floor<days>(seconds(time)); };
  return date(now) > date(last);
}

// "{0}" and "{1}" of a translated format string filled in.
std::string Format(std::string text, const std::string& first, const std::string& second) {
  const auto fill = [&text](const std::string& mark, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the mark itself
    // cannot make the loop run forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
      text.replace(at, mark.size(), value), at += value.size();
  };
  fill("{0}", first);
  fill("{1}", second);
  return text;
}

}  // namespace

// --- SkinMission ---

int32_t SkinMission::Progress() const { return keys::MissionProgress(ID).Get(); }
void SkinMission::SetProgress(int32_t value) const { keys::MissionProgress(ID).Set(value); }

std::string SkinMission::GetStatus() const {
  // The counter goes on growing after the goal, so it is capped for display: 12 of 10 reads as 10
  // of 10. A negative goal is raised to 0 because std::clamp needs an upper bound that is not
  // below the lower one.
  const int32_t p = std::clamp(Progress(), 0, std::max(Goal, 0));
  switch (MissionType) {
    case SkinMissionType::UpgradeLength:
      return Format(Localization::GetTranslation("Mission_UpgradeLength"), std::to_string(p),
                    std::to_string(Goal));
    case SkinMissionType::Days:
      return Format(Localization::GetTranslation("Mission_PlayDays"), std::to_string(p),
                    std::to_string(Goal));
    case SkinMissionType::Money:
      return Format(Localization::GetTranslation("Mission_MakeMoney"), TextExtension::TextNumber(p),
                    TextExtension::TextNumber(Goal));
    // Fixed text: this type shows no counter and does not go through the translations.
    case SkinMissionType::AD: return "观看广告1次";
    case SkinMissionType::CompleteLevel: break;
  }
  return Format(Localization::GetTranslation("Mission_LevelComplete"), std::to_string(p),
                std::to_string(Goal));
}

// --- SkinMissionController ---

std::string SkinMissionController::UnlockedItem() { return keys::kUnlockedItem.Get(); }
void SkinMissionController::SetUnlockedItem(const std::string& id) { keys::kUnlockedItem.Set(id); }

void SkinMissionController::Start() {
  _progress = MissionProgress::OnProgress.Connect(
      [this](SkinMissionType type, int32_t amount) { ProgressMission(type, amount); });
  if (GameController* controller = GameController::Current())
    _gameStart = controller->OnGameStart.Connect([] { SetUnlockedItem(""); });
  // Days have no reporter of their own; this direct call counts them, at most one per Start.
  CountDay();
}

// Accepts a whole decimal number and nothing else: "1700000000" parses, while "12a", " 12", an
// empty text or a number too big for 64 bits gives nullopt.
std::optional<int64_t> SkinMissionController::ParseStartTime(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

// The very first start only stores its time, since there is no earlier date to compare with. A
// stored text that does not parse counts nothing either, but it is overwritten below, so the next
// start can compare again.
void SkinMissionController::CountDay() {
  const int64_t now = LocalClock::Now().time_since_epoch().count();
  if (keys::kSkinMissionDate.Exists()) {
    const std::string stored = keys::kSkinMissionDate.Get();
    if (const auto last = ParseStartTime(stored)) {
      if (OnALaterDate(now, *last)) ProgressMission(SkinMissionType::Days, 1);
    } else {
      Log::Error("Skin_Mission_Date \"" + stored + "\" is no time; no day is counted");
    }
  }
  keys::kSkinMissionDate.Set(std::to_string(now));
}

// With missions switched off or during onboarding the report is dropped, not saved for later.
// Otherwise the amount goes to each mission of the type.
void SkinMissionController::ProgressMission(SkinMissionType missionType, int32_t amount) {
  if (!RemoteConfig::ShopConfig.ShopMissions) return;
  GameController* controller = GameController::Current();
  if (controller && controller->IsOnboardingActive()) return;
  InventoryManager* inventory = InventoryManager::Instance();
  bool announceNow = false;
  for (const SkinMission& mission : AllMissions) {
    if (mission.MissionType != missionType) continue;
    // Added before the checks below, so if the goal is reached while the inventory is missing, the
    // next report of this type finds the goal met and tries the unlock again.
    keys::MissionProgress(mission.ID).Add(amount);
    if (mission.Progress() < mission.Goal || !mission.LinkedSkin || !inventory) continue;
    const Item* skin = inventory->GetItem(mission.LinkedSkin->ID);
    if (!skin || !inventory->HasInventory(*skin)) continue;
    inventory->UnlockItem(*skin);
    // There is one slot: if a report unlocks several skins, the last one in AllMissions stays to
    // be announced.
    SetUnlockedItem(skin->ID);
    announceNow = announceNow || missionType == SkinMissionType::UpgradeLength;
  }
  // After the loop, so the controller is asked once, with the slot already holding its final skin.
  if (announceNow && controller) controller->TryShowSkinUnlock();
}

// Skins are matched by ID. The pointer leads into AllMissions and is valid only until that vector
// changes.
const SkinMission* SkinMissionController::GetMission(const Item& item) const {
  for (const SkinMission& mission : AllMissions)
    if (mission.LinkedSkin && mission.LinkedSkin->ID == item.ID) return &mission;
  return nullptr;
}

std::string SkinMissionController::GetText(const Item& item) const {
  const SkinMission* mission = GetMission(item);
  return mission ? mission->GetStatus() : std::string();
}

// --- SkinUnlockPopUp ---

void SkinUnlockPopUp::Show(const Item& item) {
  if (keys::kReturnFromGame.Get() <= 2) return;  // never in the first games
  // Hidden before the pop-up becomes visible, so the button cannot be seen until the 1.5 s timer
  // brings it back.
  SetActive(gotoBtn, false);
  GetGameObject()->SetActive(true);  // first: the pop-up's own timers need it shown
  DelayTimerManager::Schedule(
      this, 1.25f,
      [] {
        // The bridge and the level are looked up when the timer fires, not when it is set, as
        // either may have changed in the 1.25 s between.
        if (DNQXManager* bridge = DNQXManager::instance.Get())
          bridge->OnShowAdPlaque("level_fail", keys::kLevel.Get());
      },
      true);
  DelayTimerManager::Schedule(
      this, 1.5f, [this] { SetActive(gotoBtn, true); }, true);
  if (DNQXManager* bridge = DNQXManager::instance.Get()) {
    bridge->OnShowMSG("load_msg");
    bridge->OnHideQx();
  }
  if (UiImage* image = icon.Get()) image->SetSprite(item.Icon);
}

void SkinUnlockPopUp::Hide() {
  if (DNQXManager* bridge = DNQXManager::instance.Get()) {
    // Show hid this through OnHideQx; it comes back only if the menu is idle, while the message is
    // hidden in either case.
    if (GameController* controller = GameController::Current();
        controller && controller->IsMenuIdle())
      bridge->OnShowQx();
    bridge->OnHideMSG("load_msg");
  }
  GetGameObject()->SetActive(false);
}

}  // namespace dh
