#pragma once
// What ties the side panels to the scene where their own components cannot:
// a panel built hidden does not wake until first shown. This component, on
// "Manager", makes the exit panel the channel bridge's back-key panel for
// this scene, answers the run phase SkinTrialOffer with the try-a-skin
// offer, and keeps the home-screen native ad (drawn by the channel above the
// game) off the red-envelope windows while any is open.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class WeaponTry;

class SidePanels : public Component {
 public:
  Ref<WeaponTry> weaponTry;
  Ref<GameObject> exitPanel;

  void Awake() override;
  void Start() override;

  template <class F>
  void Fields(F&& field) {
    field("weaponTry", weaponTry);
    field("exitPanel", exitPanel);
  }

 private:
  Connection _skinTrial;
  Connection _redEnvelopeShown;
  Connection _redEnvelopeHidden;
};

}  // namespace dh
