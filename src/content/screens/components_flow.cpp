// The game flow's components a screen file may add, with the methods its
// buttons call.

#include "content/screens/component_registry.h"
#include "flow/game_manager.h"
#include "flow/lost_fuel_screen.h"
#include "flow/menu_view.h"
#include "flow/preloader.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "platform/engine/animator.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh::screens {

// The strings are the names a screen file uses: a component's type and, in a click, the type, a
// dot and the method, as in "GameManager.StartGame". The method part must match letter for letter,
// so "FIllTank" keeps its capital I, and changing a name here breaks the screen files that use it.
void RegisterFlowComponents(ComponentRegistry& registry) {
  registry.Add<GameManager>("GameManager")
      .Method("StartGame", &GameManager::StartGame)
      .Method("GetNextLevel", &GameManager::GetNextLevel)
      .Method("GetLastLevel", &GameManager::GetLastLevel)
      .Method("FIllTank", &GameManager::FIllTank)
      .Method("GetXMoney", &GameManager::GetXMoney)
      .Method("OnClickAddOil", &GameManager::OnClickAddOil)
      .Method("BackToMenu", &GameManager::BackToMenu)
      .Method("DeclineRefill", &GameManager::DeclineRefill);
  // No method is listed for this type, so a click that names one is reported and not bound.
  registry.Add<LostFuelScreen>("LostFuelScreen");
  registry.Add<Preloader>("Preloader");
  registry.Add<MenuView>("MenuView").Method("OnClick_BoostGame", &MenuView::OnClick_BoostGame);
}

}  // namespace dh::screens
