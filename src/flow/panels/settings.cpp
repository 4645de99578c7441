/*
 * Shows and changes the stored sound and vibration flags. Each enable fills in missing references
 * and copies the flags to the switch animators; the first one also connects the clicks and hands
 * the service buttons to the bridge. A click inverts the stored flag, moves the switch and passes
 * the new value to the switcher if there is one.
 */
#include "flow/panels/settings.h"

#include "flow/panels/panel_ads.h"
#include "gameplay/sound/asmr_swicher.h"
#include "kernel/game_properties.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

constexpr const char* kManager = "Manager";

template <class T>
void LookUpOnManager(Ref<T>& field) {
  // A reference already set is kept. If the object is not found the field stays empty, and the
  // next enable tries again.
  if (field) return;
  if (GameObject* manager = GameObject::Find(kManager)) field = manager->GetComponent<T>();
}

}  // namespace

void Settings::OnEnable() {
  panel_ads::Opened();
  LookUp();
  SetOn(soundSwicherButton, GameProperties::IsSoundEnable());
  SetOn(hapticSwicherButton, GameProperties::IsHapticEnable());
  // The listeners must be added once only: connected twice, one click would invert the flag twice
  // and leave it as it was.
  if (!_shownOnce) {
    _shownOnce = true;
    FirstShow();
  }
}

void Settings::OnDisable() { panel_ads::Closed(); }

void Settings::LookUp() {
  LookUpOnManager(aSMRSwicher);
  LookUpOnManager(gameProperties);
}

void Settings::FirstShow() {
  if (Button* sound = soundSwicherButton.Get())
    sound->OnClick.AddListener([this] { SoundClicked(); }, this);
  if (Button* haptic = hapticSwicherButton.Get())
    haptic->OnClick.AddListener([this] { HapticClicked(); }, this);
  if (DNQXManager* bridge = DNQXManager::instance.Get())
    bridge->OnShowBtnByChanel(FK.Get(), moreGame.Get(), XY.Get(), YS.Get(), fKPanel.Get(),
                              oppo.Get());
  if (Device::Platform() != RuntimePlatform::Android) return;
  // Phones of this edition do not vibrate for the game: the switch goes and
  // vibration stays off.
  if (Button* haptic = hapticSwicherButton.Get()) haptic->GetGameObject()->SetActive(false);
  if (Button* sound = soundSwicherButton.Get())
    if (auto* rect = sound->GetGameObject()->GetComponent<RectTransform>())
      rect->SetAnchoredX(0.0f);
  // The stored flag is cleared too, since hiding the switch alone would leave an earlier "on" in
  // force.
  GameProperties::SetHapticEnable(false);
  if (ASMRSwicher* switcher = aSMRSwicher.Get()) switcher->SwichHaptic(false);
}

void Settings::SetOn(const Ref<Button>& button, bool on) {
  const Button* b = button.Get();
  if (Animator* animator = b ? b->GetComponent<Animator>() : nullptr) animator->SetBool(kOn, on);
}

void Settings::SoundClicked() {
  // The stored flag decides the new value, so a switch without an animator still toggles
  // correctly.
  const bool on = !GameProperties::IsSoundEnable();
  GameProperties::SetSoundEnable(on);
  SetOn(soundSwicherButton, on);
  if (ASMRSwicher* switcher = aSMRSwicher.Get()) switcher->SwichSound(on);
}

void Settings::HapticClicked() {
  const bool on = !GameProperties::IsHapticEnable();
  GameProperties::SetHapticEnable(on);
  SetOn(hapticSwicherButton, on);
  if (ASMRSwicher* switcher = aSMRSwicher.Get()) switcher->SwichHaptic(on);
}

}  // namespace dh
