/*
 * Counts accepted clicks and restarts a timeout routine after each one short of the target, so a 6
 * s pause clears the count.
 */
#include "flow/panels/money_cheat.h"

#include "kernel/game_properties.h"
#include "kernel/object_helpers.h"
#include "kernel/run_phases.h"

namespace dh {

#ifdef DRILLHEAD_DEVELOPMENT_BUILD
bool MoneyCheat::enabled = true;
#else
bool MoneyCheat::enabled = false;
#endif

void MoneyCheat::ButtonClicked() {
  if (!enabled || !IsActiveSelf(_settingsPanel)) return;
  ++ClickCount;
  // The earlier timeout must stop first, or it would clear the count in the middle of a series.
  if (cor) StopCoroutine(cor);
  cor = 0;
  if (ClickCount >= kClicks) {
    GameProperties::SetMoney(kMoney);
    ClickCount = 0;
  } else {
    cor = StartCoroutine(ResetCount());
  }
  RunPhases::Raise(RunPhases::RefreshUpgradeButtons);
}

Routine MoneyCheat::ResetCount() {
  co_await Wait(kResetSeconds);
  ClickCount = 0;
  cor = 0;
}

}  // namespace dh
