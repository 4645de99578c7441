#pragma once
// The drill head: the spinning tip of the excavator's arm (the arm model's
// second child). Every physics step it decides, for each intact block inside
// its trigger volume, whether that block breaks; a broken block comes loose
// as a physics body and rolls towards the sell point.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Collider;
class Rigidbody;
class Progress;
class MapCreatorEditor;
class GameplayAudio;
class GameplayHaptic;
class DigEffects;

class Head : public Component {
 public:
  // The excavator's moving parts, switched between kinematic and dynamic together.
  std::vector<Ref<Rigidbody>> _rigs;
  Ref<Progress> progress;               // found in the scene when the head starts
  float rotationSpeed = 0.9f;           // playback speed of the spinning animation
  int amount = 0;                       // drill power: 2 x the power level, 29 during a power boost
  Ref<MapCreatorEditor> _mapGenerator;  // looked up on first contact
  Ref<GameplayAudio> gameplayAudio;     // found on "GameplaySounds" when the head starts
  Ref<GameplayHaptic> gameplayHaptic;   // found on "Manager" when the head starts
  Ref<DigEffects> digEffects;           // found on "DigEffects" when the head starts

  void Start() override;
  void OnTriggerStay(Collider* other) override;

  // Sets the kinematic flag of every body in _rigs: true holds the excavator
  // still (menu), false releases it to physics (a run).
  void SetKinematic(bool active);
  // Spin speed from the drill power, handed to the head model's animation.
  void UpdateRotationSpeed();
  // Turns a block into a loose body moving in the wall's plane, retags it as
  // broken and knocks it with a small random impulse. Needs no head.
  static void AddPhysics(Collider* collider);
  // The same without the knock: a loose body in the wall's plane, retagged as
  // broken. Returns the block's body.
  static Rigidbody* Loosen(GameObject& block);

  // Chance denominator of one physics step's break draw: a block breaks when
  // a draw in [1, N) is 1.
  static int BreakDraws(int amount, bool bonusWall);

 private:
  bool _released = false;  // a run has released the excavator to physics

  void TryBreak(Collider* block);
  bool IsBonusWall();
  static bool BonusLevelActive();
};

}  // namespace dh
