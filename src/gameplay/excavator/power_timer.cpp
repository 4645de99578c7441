/*
 * Runs the timed power boost as a coroutine stepped with physics. StartTimer either adds to the
 * running time or raises OnPowerBoost and starts Countdown, which moves this object along with the
 * head, updates the label and ends through FinishPower.
 */
#include "gameplay/excavator/power_timer.h"

#include <string>

#include "platform/engine/rendering.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace dh {

void PowerTimer::SetHead(Transform* head) { _head = head ? head->GetGameObject() : nullptr; }

void PowerTimer::StartTimer(float seconds) {
  // Extending only adds time: with 3 s left, 10 more make 13, with no second countdown, effect or
  // signal.
  if (timer > kExtendThreshold) {
    timer += seconds;
    return;
  }
  StopAllCoroutines();
  if (ParticleSystem* effect = _start.Get()) effect->Play();
  _boosted = true;
  OnPowerBoost.Raise(true);
  timer = seconds;
  _countdown = StartCoroutine(Countdown());
}

Routine PowerTimer::Countdown() {
  for (bool first = true;; first = false) {
    // The label shows from the second step on: the first runs inside StartTimer.
    if (!first) SetLabel((std::to_string(static_cast<int>(timer)) + "s").c_str());
    if (timer <= 0.0f) {
      if (ParticleSystem* effect = _finish.Get()) effect->Play();
      FinishPower();
      co_return;
    }
    if (GameObject* head = _head.Get())
      GetTransform()->SetPosition(head->GetTransform()->Position());
    timer -= Time::FixedDeltaTime();
    co_await NextPhysicsStep();
  }
}

void PowerTimer::FinishPower() {
  StopCoroutine(_countdown);
  SetLabel("");
  // Zero is below the extend threshold, so the next pickup starts a fresh boost.
  timer = 0.0f;
  if (_boosted) OnPowerBoost.Raise(false);
}

void PowerTimer::SetLabel(const char* text) {
  if (TextMesh* label = _t.Get()) label->SetText(text);
}

}  // namespace dh
