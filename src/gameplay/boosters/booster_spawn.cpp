/*
 * Replaces the wall's pickups on each refresh. Refrash clears the old ones and starts a delayed
 * Search, which collects the candidate blocks and hands a count to Place. Both lists belong to the
 * latest refresh, so only one search may be pending at a time.
 */
#include "gameplay/boosters/booster_spawn.h"

#include "kernel/block_state.h"
#include "kernel/physics_layers.h"
#include "kernel/player_keys.h"
#include "kernel/run_phases.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"

namespace dh {

void BoosterSpawn::Awake() {
  _respawn = RunPhases::RespawnBoosters.Connect([this] { Refrash(); });
}

float BoosterSpawn::Radius(int lengthLevel) const {
  if (_radiouses.empty()) return 0.0f;
  const size_t last = _radiouses.size() - 1;
  // Out-of-range levels are clamped: with three radii, level 5 uses the last and a negative level
  // the first.
  return _radiouses[std::min(static_cast<size_t>(std::max(lengthLevel, 0)), last)];
}

void BoosterSpawn::Refrash() {
  for (const Ref<GameObject>& pickup : _currentBoosters)
    if (GameObject* go = pickup.Get()) GameObject::Destroy(go);
  _currentBoosters.clear();
  avaliblePoints.clear();
  // An inactive spawner still removes its old pickups but places no new ones.
  if (!IsActiveAndEnabled()) return;
  // A search still waiting is stopped, or both would add to the same list and place pickups twice.
  if (_search) StopCoroutine(_search);
  // The level is read now, so an arm upgrade bought during the delay counts from the next refresh.
  _search = StartCoroutine(Search(keys::kLong.Get()));
}

// The search looks once the wall has settled from a reset: intact blocks
// (tag "Finish") inside the sphere, each once.
Routine BoosterSpawn::Search(int lengthLevel) {
  co_await Wait(kSearchDelay);
  co_await NextPhysicsStep();
  const glm::vec3 centre = GetTransform()->Position();
  for (Collider* collider : Physics::OverlapSphere(centre, Radius(lengthLevel), 1u << layers::kWall,
                                                   QueryTriggerInteraction::Ignore)) {
    GameObject* block = collider->GetGameObject();
    if (block::StateOf(*block) == block::State::Intact && !block::HasGem(*block))
      avaliblePoints.emplace_back(block);
  }
  // The draw excludes its upper bound, hence the + 1. Level 3 draws 0 to 3 and places 0, 1, 2 or 2
  // pickups; level 0 places none.
  Place(PickupCount(Random::Range(0, lengthLevel + 1)));
}

void BoosterSpawn::Place(int count) {
  if (avaliblePoints.empty() || !_boosterBoj.IsValid()) return;
  for (int i = 0; i < count; ++i) {
    const auto pick =
        static_cast<size_t>(Random::Range(0, static_cast<int>(avaliblePoints.size())));
    GameObject* block = avaliblePoints[pick].Get();
    if (!block) continue;
    glm::vec3 position = block->GetTransform()->Position();
    position.z = kPickupZ;
    GameObject* pickup = _boosterBoj.Instantiate(position, glm::quat(1, 0, 0, 0));
    pickup->SetActive(true);
    _currentBoosters.emplace_back(pickup);
  }
}

}  // namespace dh
