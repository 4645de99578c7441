#pragma once
// Skins won by missions. With missions on (ShopConfig.ShopMissions) each
// skin is tied to a mission, a counter with a goal: levels completed, length
// levels bought, days played (a game-scene start more than 5 s after the
// previous one), money earned; a video mission's skin is won from its button
// instead. Reaching the goal unlocks the skin and leaves it to be announced
// ("Unlocked_Item"); the controller announces it back at the menu with the
// pop-up, and length missions announce it at the purchase itself.

#include <optional>
#include <string>
#include <vector>

#include "kernel/item.h"
#include "kernel/mission_progress.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/table_reader.h"

namespace dh {

class UiImage;

inline constexpr std::pair<const char*, SkinMissionType> kSkinMissionTypeNames[] = {
    {"CompleteLevel", SkinMissionType::CompleteLevel},
    {"UpgradeLength", SkinMissionType::UpgradeLength},
    {"Days", SkinMissionType::Days},
    {"Money", SkinMissionType::Money},
    {"AD", SkinMissionType::AD}};

// One mission, as the item table lists it.
struct SkinMission {
  std::string ID;  // its progress is stored under ID + "_Progress"
  SkinMissionType MissionType = SkinMissionType::CompleteLevel;
  std::string Description;  // a note for whoever edits the table
  int32_t Goal = 1;
  std::optional<Item> LinkedSkin;

  int32_t Progress() const;
  void SetProgress(int32_t value) const;
  // The line a locked skin's button shows.
  std::string GetStatus() const;
};

class SkinMissionController : public SingletonMB<SkinMissionController> {
 public:
  std::vector<SkinMission> AllMissions;

  // "Unlocked_Item": a skin a mission unlocked and nobody announced yet.
  static std::string UnlockedItem();
  static void SetUnlockedItem(const std::string& id);

  void Start() override;

  void ProgressMission(SkinMissionType missionType, int32_t amount);
  // The first mission of the skin, or nullptr.
  const SkinMission* GetMission(const Item& item) const;
  // Its status line; empty when the skin has no mission.
  std::string GetText(const Item& item) const;

  // Days: the last scene start, written as a 64-bit count of local seconds.
  static std::optional<int64_t> ParseStartTime(const std::string& text);

 private:
  void CountDay();

  Connection _progress;   // MissionProgress reports
  Connection _gameStart;  // an unannounced unlock is forgotten when a run starts
};

// The pop-up that announces a skin just won.
class SkinUnlockPopUp : public Component {
 public:
  Ref<UiImage> icon;
  Ref<GameObject> gotoBtn;  // shown 1.5 s after the pop-up

  template <class F>
  void Fields(F&& field) {
    field("icon", icon);
    field("gotoBtn", gotoBtn);
  }

  void Show(const Item& item);
  void Hide();
};

}  // namespace dh
