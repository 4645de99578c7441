#pragma once
// Steering a loaded game scene's excavator from a test as a player would:
// towards the nearest intact block the arm can reach.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/excavator/arm_reach.h"
#include "gameplay/excavator/head.h"
#include "gameplay/steering/scripted_direction.h"
#include "gameplay/wall/map.h"
#include "platform/engine/game_object.h"

namespace dh::test {

// Points `stick` at the nearest intact block in reach of the arm; false, and
// the stick left as it was, when no block is in reach.
inline bool SteerToNearestBlock(ScriptedDirection& stick) {
  GameObject* head = FindObjectOfType<Head>()->GetGameObject();
  auto* arm = head->GetTransform()->Parent()->GetGameObject()->GetComponent<ArmReach>();
  const glm::vec3 from = head->GetTransform()->Position();
  GameObject* block = FindObjectOfType<Map>()->NearestIntact(
      from, [arm](const glm::vec3& p) { return arm->InReach(p); });
  if (!block) return false;
  stick.Set(glm::vec2(block->GetTransform()->Position() - from) * 10.0f);
  return true;
}

}  // namespace dh::test
