/*
 * Grants one random reward when the object starts, then lets it expire. Act tests the flags in a
 * fixed order, so with several set only the first counts, and passes the drawn amount to the
 * seller, wallet, fuel gauge or power timer. Only the multiplier and cash rewards write their
 * amount on the label.
 */
#include "gameplay/boosters/multyplyer.h"

#include <cstdio>

#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "kernel/game_controller.h"
#include "kernel/wallet.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/text.h"

namespace dh {

std::string Multyplyer::MultiplierLabel(float multiplier) {
  char text[16];
  std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(multiplier));
  return text;
}

std::string Multyplyer::CashLabel(int amount) { return std::to_string(amount); }

void Multyplyer::Start() {
  Act();
  GameObject::Destroy(GetGameObject(), kLifetime);
}

void Multyplyer::Act() {
  if (_isX) {
    // The integer draw leaves out its upper bound, so it yields 2 to 9: a draw of 5 gives 1.5 and
    // the label "x1.5".
    const float multiplier = 1.0f + static_cast<float>(Random::Range(2, 10)) / 10.0f;
    if (Sell* sell = FindObjectOfType<Sell>()) sell->SetMultyplyer(multiplier);
    SetLabel(MultiplierLabel(multiplier));
  } else if (_isCash) {
    const int amount = 10 * Random::Range(10, 50);
    Wallet::AddMoney(static_cast<float>(amount), Flush::Later);
    SetLabel(CashLabel(amount));
  } else if (_isOil) {
    const int fuel = Random::Range(5, 15);
    GameController* controller = GameController::Current();
    // Without a current controller or a fuel gauge the drawn fuel is dropped.
    if (Oil* oil = controller ? controller->currentOilUI.Get() : nullptr) oil->AddOil(fuel);
  } else if (_isPower) {
    const int seconds = Random::Range(5, 20);
    if (PowerTimer* timer = FindObjectOfType<PowerTimer>())
      timer->StartTimer(static_cast<float>(seconds));
  }
}

void Multyplyer::SetLabel(const std::string& text) {
  if (TextMesh* label = _t.Get()) label->SetText(text);
}

}  // namespace dh
