#include "flow/panels/weapon_try.h"

#include "economy/inventory_manager.h"
#include "kernel/localization/localization.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh {

void WeaponTry::Show() {
  DNQXManager* bridge = DNQXManager::instance.Get();
  if (!bridge || !bridge->CheckAdReady(kVideoPosition)) return;
  GetGameObject()->SetActive(true);
  const InventoryManager* inventory = InventoryManager::Instance();
  // A skin: the offer puts a head on the excavator, which upgrades have not.
  const Item* skin = inventory ? inventory->GetRandomItemOfType(ItemType::Skin) : nullptr;
  if (!skin) {
    tyrItem.reset();
    OnClickClose();
    return;
  }
  tyrItem = *skin;
  if (UiImage* image = tryImg.Get()) {
    // The card's picture stays hidden until it has the skin's: a picture
    // without one draws as a blank square.
    image->SetSprite(skin->Icon);
    image->GetGameObject()->SetActive(!skin->Icon.empty());
  }
  if (Text* name = tryName.Get()) name->SetText(Localization::GetTranslation("Skin_" + skin->Name));
  UiImage* videoIcon = tryVideoImg.Get();
  if (keys::kFirstOpenTry.Exists()) {
    bridge->CheckAdReady(kVideoPosition, tryBtn.Get(),
                         videoIcon ? videoIcon->GetGameObject() : nullptr);
    SetActive(closeBtn, true);
  } else {
    // The very first offer: free, and tried before the run goes on.
    if (videoIcon) videoIcon->GetGameObject()->SetActive(false);
    SetActive(closeBtn, false);
    SetActive(tryBtn, true);
    keys::kFirstOpenTry.Set(keys::kLevel.Get());
  }
}

void WeaponTry::OnClickTry() {
  if (!tyrItem) return;
  if (!IsActiveSelf(closeBtn)) {
    TryOn();
    return;
  }
  if (DNQXManager* bridge = DNQXManager::instance.Get())
    bridge->OnShowAd(
        kVideoPosition, [this] { TryOn(); }, this);
}

void WeaponTry::OnClickClose() { GetGameObject()->SetActive(false); }

void WeaponTry::TryOn() {
  if (tyrItem && applySkin)
    applySkin(*tyrItem);
  else if (tyrItem)
    Log::Error("WeaponTry: no skin applicator; the skin " + tyrItem->ID + " is not worn");
  OnClickClose();
}

}  // namespace dh
