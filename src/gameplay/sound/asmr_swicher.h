#pragma once
// Applies the player's sound and vibration settings to every sound object
// and to the gameplay haptics when the scene starts; the settings panel
// calls it again when the player toggles them. Android builds keep the
// gameplay haptics off whatever the setting.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class GameplayHaptic;
class GameProperties;

class ASMRSwicher : public Component {
 public:
  // --- Set by the scene ---
  std::vector<Ref<GameObject>> soundObjects;  // each carries an ISwichSound

  // --- Set by code, from its own object ---
  Ref<GameplayHaptic> haptic;
  Ref<GameProperties> gameProperties;

  void Start() override;
  void SwichSound(bool on);
  void SwichHaptic(bool on);
};

}  // namespace dh
