/*
 * Prepares the heaviest play in two steps: SetUpFullWall writes the level and the arm into the
 * player's store, and BoostRun later acts on the objects of a run that has started.
 */
#include "app/full_wall.h"

#include <algorithm>
#include <cstdint>

#include "content/economy_part.h"
#include "flow/game_manager.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "kernel/player_keys.h"
#include "platform/engine/assets.h"
#include "platform/engine/json.h"

namespace dh::app {
namespace {

// How many entries the list `field` of a data file holds (0 when unreadable).
int32_t Listed(const char* file, const char* field) {
  const auto text = Assets::ReadText(file);
  const auto json = text ? JsonUtility::Parse(*text, file) : std::nullopt;
  return json && json->contains(field) ? static_cast<int32_t>((*json)[field].size()) : 0;
}

}  // namespace

void SetUpFullWall() {
  // The stored level counts from 0, so 100 listed levels give 99; the max keeps an empty list at 0
  // instead of -1.
  keys::kLevel.Set(std::max(Listed("levels/levels.json", "levels") - 1, 0));
  keys::kLong.Set(Listed(content::kShopFile, "Long"));
}

void BoostRun() {
  if (GameManager* manager = GameManager::Instance())
    if (Oil* oil = manager->currentOilUI.Get()) oil->CurrentOilValue = 600.0f;
  if (auto* power = FindObjectOfType<PowerTimer>()) power->StartTimer(1e6f);
}

}  // namespace dh::app
