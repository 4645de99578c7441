#pragma once
// Places booster pickups on intact blocks within reach of the arm: when the
// scene starts and after every run (the run phase RespawnBoosters, raised
// with the remote boosters switch on). The search sphere's radius follows
// the arm's length level; a refresh draws a from 0 to that level and places
// min(a, 2) pickups, each on a block drawn at random from those found (two
// may share one). No intact block in reach: no pickup.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

namespace dh {

class BoosterSpawn : public Component {
 public:
  static constexpr float kSearchDelay = 0.4f;  // seconds after a refresh starts
  static constexpr float kPickupZ = -0.135f;   // in front of the wall's face
  static constexpr int kMaxPickups = 2;

  // --- Editor data ---
  std::vector<float> _radiouses;  // search radius per arm length level
  Prefab _boosterBoj;             // the pickup

  // --- Set by code ---
  std::vector<Ref<GameObject>> avaliblePoints;  // intact blocks found in the sphere
  std::vector<Ref<GameObject>> _currentBoosters;

  // Connects before any Start: the controller's start already asks for pickups.
  void Awake() override;
  // Removes the old pickups and places new ones after the search.
  void Refrash();

  // The search radius at an arm length level (the last entry beyond the list).
  float Radius(int lengthLevel) const;
  // How many pickups a draw a (0 to the length level) places.
  static int PickupCount(int draw) { return draw < kMaxPickups ? draw : kMaxPickups; }

 private:
  Routine Search(int lengthLevel);
  void Place(int count);
  Connection _respawn;
  RoutineId _search = 0;
};

}  // namespace dh
