#pragma once
// The try-a-skin offer at a run start: a random skin the player does not own,
// worn on the excavator for this run only (the equipped skin stays). The very
// first offer is free and has no close button; every later one needs the
// channel's rewarded video at "fast_mfzs" and can be closed. Nothing is
// offered while that video is not ready.

#include <functional>
#include <optional>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Text;
class UiImage;

class WeaponTry : public Component {
 public:
  static constexpr const char* kVideoPosition = "fast_mfzs";

  // --- Set by the scene ---
  Ref<GameObject> tryBtn;
  Ref<GameObject> closeBtn;
  Ref<UiImage> tryImg;
  Ref<UiImage> tryVideoImg;
  Ref<Text> tryName;

  std::optional<Item> tyrItem;  // the skin offered
  // Puts a skin on the excavator for this run without equipping it (the
  // skin applicator, set by the scene).
  std::function<void(const Item&)> applySkin;

  // The offer (run phase SkinTrialOffer, through SidePanels).
  void Show();
  void OnClickTry();
  void OnClickClose();

  template <class F>
  void Fields(F&& field) {
    field("tryBtn", tryBtn);
    field("closeBtn", closeBtn);
    field("tryImg", tryImg);
    field("tryVideoImg", tryVideoImg);
    field("tryName", tryName);
  }

 private:
  void TryOn();
};

}  // namespace dh
