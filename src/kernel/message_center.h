#pragma once
// Scene-wide events between the settings, shop and upgrade components, and
// the currency signal the money and gem counters listen to. Each event names
// its one raiser; anyone subscribes. One per scene.

#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"

namespace dh {

class SettingsButton;  // opens the settings panel
class BaseContainer;   // every shop container, when shown
class BuyButton;       // after a permanent upgrade was bought
class Wallet;          // after every change of money or gems

class MessageCenter : public SingletonMB<MessageCenter> {
 public:
  Signal<SettingsButton> OnSettingsShow;
  Signal<BaseContainer> OnShopShow;
  Signal<BuyButton> OnPermanentUpgrade;
  Signal<Wallet> OnCurrencyChanged;
};

}  // namespace dh
