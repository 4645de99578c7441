/*
 * Releases one hidden reward when the pickup is collected, then hides the pickup. The _got flag is
 * set first, so repeated contacts do nothing.
 */
#include "gameplay/boosters/booster.h"

#include "gameplay/boosters/boost_conditions.h"
#include "gameplay/sound/gameplay_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace dh {

void Booster::Start() { _boostConditions = FindObjectOfType<BoostConditions>(); }

void Booster::GetBooster() {
  if (_got) return;
  _got = true;
  if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(false);
  if (!_boostConditions) _boostConditions = FindObjectOfType<BoostConditions>();
  BoostConditions* conditions = _boostConditions.Get();
  // Without a BoostConditions in the scene the first reward is released.
  const int index = conditions ? conditions->SuitableBooster() : 0;
  if (GameObject* reward = _boosters[static_cast<size_t>(index)].Get()) {
    // Detached before the pickup is switched off, since a child of an inactive object would not be
    // active either.
    reward->GetTransform()->SetParent(nullptr);
    reward->SetActive(true);
  }
  GameplayAudio::PlayInScene(GameplaySoundType::Booster);
  GetGameObject()->SetActive(false);
}

}  // namespace dh
