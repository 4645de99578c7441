#pragma once
// The settings panel: the sound and vibration switches, stored ("Sound",
// "Haptic") and applied through the ASMRSwicher, and the channel's service
// buttons (feedback, more games, user agreement, privacy policy, the contact
// text), set up by the channel bridge the first time the panel shows. While
// it shows, the message ad takes the home-screen native ad's place. On
// Android the vibration switch is hidden and vibration stays off.
//
// Each switch carries an animator with the bool "on".

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class ASMRSwicher;
class Button;
class GameProperties;

class Settings : public Component {
 public:
  static constexpr const char* kOn = "on";

  // --- Set by the scene (the first two are looked up on "Manager" when missing) ---
  Ref<ASMRSwicher> aSMRSwicher;
  Ref<GameProperties> gameProperties;
  Ref<Button> YS;  // privacy policy
  Ref<Button> XY;  // user agreement
  Ref<Button> FK;  // feedback
  Ref<Button> moreGame;
  Ref<GameObject> oppo;     // the contact text
  Ref<GameObject> fKPanel;  // opened by FK
  Ref<Button> soundSwicherButton;
  Ref<Button> hapticSwicherButton;

  void OnEnable() override;
  void OnDisable() override;

  void SoundClicked();
  void HapticClicked();

  template <class F>
  void Fields(F&& field) {
    field("aSMRSwicher", aSMRSwicher);
    field("gameProperties", gameProperties);
    field("YS", YS);
    field("XY", XY);
    field("FK", FK);
    field("moreGame", moreGame);
    field("oppo", oppo);
    field("fKPanel", fKPanel);
    field("soundSwicherButton", soundSwicherButton);
    field("hapticSwicherButton", hapticSwicherButton);
  }

 private:
  void LookUp();
  void FirstShow();
  static void SetOn(const Ref<Button>& button, bool on);

  bool _shownOnce = false;
};

}  // namespace dh
