/*
 * Shows and hides the settings panel: showing it raises OnSettingsShow, and a shop opening, heard
 * through the connection made in Start, hides it again.
 */
#include "flow/panels/settings_button.h"

#include "kernel/message_center.h"
#include "kernel/object_helpers.h"

namespace dh {

void SettingsButton::Start() {
  if (MessageCenter* center = MessageCenter::Instance())
    _shopShown = center->OnShopShow.Connect([this] { OnHideClick(); });
}

void SettingsButton::OnShowClick() {
  SetActive(SettingsScreen, true);
  if (MessageCenter* center = MessageCenter::Instance()) center->OnSettingsShow.Raise();
}

void SettingsButton::OnHideClick() { SetActive(SettingsScreen, false); }

}  // namespace dh
