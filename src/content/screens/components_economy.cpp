// The economy's components a screen file may name: the shop, its tabs and
// panels, the item buttons and the skin-unlock pop-up, with the methods their
// buttons call (the shop binds its own upgrade buttons).

#include "content/screens/component_registry.h"
#include "economy/buy_button.h"
#include "economy/shop.h"
#include "economy/shop_panels.h"
#include "economy/skin_missions.h"
#include "platform/engine/ui.h"

namespace dh::screens {

void RegisterEconomyComponents(ComponentRegistry& registry) {
  registry.Add<Shop>("Shop");
  registry.Add<IncrementalContainer>("IncrementalContainer");
  registry.Add<ShopCanvas>("ShopCanvas");
  registry.Add<ShopButtonGroup>("ShopButtonGroup")
      .Method("HideSkins", &ShopButtonGroup::HideSkins)
      .Method("HideUpgrades", &ShopButtonGroup::HideUpgrades);
  registry.Add<SkinButton>("SkinButton").Method("OnCLick", &SkinButton::OnCLick);
  registry.Add<UpgradesButton>("UpgradesButton").Method("OnCLick", &UpgradesButton::OnCLick);
  registry.Add<SkinContainer>("SkinContainer").Method("OnCloseClick", &SkinContainer::OnCloseClick);
  registry.Add<UpgradesContainer>("UpgradesContainer")
      .Method("OnCloseClick", &UpgradesContainer::OnCloseClick);
  registry.Add<SkinBuyButton>("SkinBuyButton")
      .Method("OnClick", &SkinBuyButton::OnClick)
      .Method("WatchRV", &SkinBuyButton::WatchRV)
      .Method("MoneyGet", &SkinBuyButton::MoneyGet);
  registry.Add<BuyUpgradeButton>("BuyUpgradeButton")
      .Method("OnClick", &BuyUpgradeButton::OnClick)
      .Method("WatchRV", &BuyUpgradeButton::WatchRV)
      .Method("MoneyGet", &BuyUpgradeButton::MoneyGet);
  registry.Add<SkinUnlockPopUp>("SkinUnlockPopUp").Method("Hide", &SkinUnlockPopUp::Hide);
  // The skins row scrolls sideways.
  registry.Add<ScrollRect>("ScrollRect", [](ScrollRect& scroll, FieldReader& field) {
    field("content",
          Setter<RectTransform>([&scroll](RectTransform* content) { scroll.SetContent(content); }));
    field("horizontal", scroll.Horizontal);
    field("vertical", scroll.Vertical);
  });
}

}  // namespace dh::screens
