#pragma once
// The countdown of the timed maximum-power boost a power pickup grants: while
// it runs the drill breaks every block it touches. A pickup during a boost
// extends it; the countdown label follows the drill head. The upgrade
// applier listens to OnPowerBoost and gives the drill its power (maximum
// while boosting, the bought level after).

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class ParticleSystem;
class TextMesh;
class Transform;

class PowerTimer : public Component {
 public:
  // A boost with no more than this left counts as over: a pickup then starts
  // a fresh one (with its start effect) instead of extending it.
  static constexpr float kExtendThreshold = 0.1f;

  float timer = 0.0f;           // seconds of boost left
  Ref<TextMesh> _t;             // whole seconds and "s"; empty without a boost
  Ref<ParticleSystem> _start;   // played when a boost starts
  Ref<ParticleSystem> _finish;  // played when it runs out
  Ref<GameObject> _head;        // the drill head, followed by this object

  // True when a boost starts, false when it ends (once one has started).
  Signal<PowerTimer, bool> OnPowerBoost;

  // Starts a boost of `seconds`, or extends the running one.
  void StartTimer(float seconds);
  // Ends the boost at once: power back to the bought level.
  void FinishPower();
  void SetHead(Transform* head);
  bool IsBoosting() const { return IsRoutineRunning(_countdown); }

 private:
  Routine Countdown();
  void SetLabel(const char* text);

  RoutineId _countdown = 0;
  bool _boosted = false;  // a boost started in this scene: its ends restore the power
};

}  // namespace dh
