// The side panels' components a screen file may add, with the methods their
// buttons call.

#include "content/screens/component_registry.h"
#include "flow/exit_panel_script.h"
#include "flow/panels/add_money.h"
#include "flow/panels/add_oil_panel.h"
#include "flow/panels/money_cheat.h"
#include "flow/panels/no_internet_popup.h"
#include "flow/panels/settings.h"
#include "flow/panels/settings_button.h"
#include "flow/panels/side_panels.h"
#include "flow/panels/state_look.h"
#include "flow/panels/weapon_try.h"
#include "gameplay/sound/asmr_swicher.h"
#include "kernel/game_properties.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh::screens {

// A type that is not registered is left out with an error line, while its object and the object's
// other components are still built. A new panel with buttons needs its type here and also the
// methods those buttons call, since a click on an unlisted method is reported and not bound.
void RegisterSidePanelComponents(ComponentRegistry& registry) {
  registry.Add<Settings>("Settings");
  registry.Add<SettingsButton>("SettingsButton")
      .Method("OnShowClick", &SettingsButton::OnShowClick)
      .Method("OnHideClick", &SettingsButton::OnHideClick);
  registry.Add<StateLook>("StateLook");
  registry.Add<NoInternetPopup>("NoInternetPopup");
  registry.Add<ExitPanelScript>("ExitPanelScript");
  registry.Add<AddMoney>("AddMoney")
      .Method("OnClickAdd", &AddMoney::OnClickAdd)
      .Method("OnClickClose", &AddMoney::OnClickClose);
  // AddMoney lists an OnClickAdd too. The two do not clash, because "AddOilPanel.OnClickAdd" finds
  // the type first and then searches that type's methods.
  registry.Add<AddOilPanel>("AddOilPanel")
      .Method("OnClickAdd", &AddOilPanel::OnClickAdd)
      .Method("ShowBtn", &AddOilPanel::ShowBtn);
  registry.Add<WeaponTry>("WeaponTry")
      .Method("OnClickTry", &WeaponTry::OnClickTry)
      .Method("OnClickClose", &WeaponTry::OnClickClose);
  registry.Add<MoneyCheat>("MoneyCheat").Method("ButtonClicked", &MoneyCheat::ButtonClicked);
  registry.Add<SidePanels>("SidePanels");
}

}  // namespace dh::screens
