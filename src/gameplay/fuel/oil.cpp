/*
 * Keeps the tank's content and capacity, burns fuel by steering input and draws the gauge.
 * UpdateValues refills the content to the bought level's base tank and, in shop mode, sets a
 * larger full scale and resizes the frame. StartSpendingOil runs Drain, which takes one tick's
 * fuel at a time and reports to the game controller when the tank is empty. Start must measure the
 * frame before the first refill, since later sizes are worked out from it.
 */
#include "gameplay/fuel/oil.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "gameplay/steering/control.h"
#include "kernel/game_controller.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/upgrade_costs.h"
#include "kernel/wallet.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

bool ShopMode() { return RemoteConfig::ShopConfig.UpgradeShop; }

// Owned share of an item's maximum, 0..1 (an item without a maximum counts
// as full once one is owned).
float OwnedShare(int owned, const std::optional<Item>& item) {
  const int max = item ? item->Max : 0;
  if (max <= 0) return owned > 0 ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(owned) / static_cast<float>(max), 0.0f, 1.0f);
}

}  // namespace

// Half input with 3 tank units and level 7 burns 0.5 x 1.10 = 0.55 in shop mode and 0.5 outside
// it. At full input outside the shop, a level 0 tank of 60 lasts 60 ticks, or 18 s.
float Oil::TickCost(float inputLength, bool shopMode, int tankUnits, int oilLevel) {
  if (!shopMode) return inputLength;
  return inputLength * (1.0f + 0.01f * static_cast<float>(tankUnits + oilLevel));
}

void Oil::Start() {
  if (RectTransform* frame = _gaugeParent.Get()) {
    Smallest = frame->SizeDelta();
    Biggest = {Smallest.x, Smallest.y * 2.0f};
  }
  UpdateValues();
}

int Oil::TankUnits() const { return MaxOilUpgrade ? Wallet::ItemCount(*MaxOilUpgrade) : 0; }

int Oil::ShopMaxOilLevel() const {
  const UpgradeCosts* costs = FindObjectOfType<UpgradeCosts>();
  return costs ? costs->MaxOilLevel() : 0;
}

void Oil::UpdateValues() {
  const int level = keys::kOil.Get();
  _currentLevel = CurrentOilLevel = level;
  CurrentOilValue = MaxOil = BaseTank(level);
  if (!ShopMode()) {
    ShowLowOil();
    DrawFill();
    return;
  }
  const int units = TankUnits();
  // Only the height grows, as both sizes share a width: half of the maximum units gives 1.5 times
  // the starting height.
  const glm::vec2 frame = Smallest + (Biggest - Smallest) * OwnedShare(units, MaxOilUpgrade);
  const int maxLevel = ShopMaxOilLevel();
  const float target = ShopModeCapacity(maxLevel, units);
  // The first refill (-1) and one after owning no units (0) skip the animation and take the size
  // almost at once. Going from 2 to 3 units with a shop maximum of 10 animates the full scale from
  // 120 to 125.
  if (lastUpgradeLevel >= 1) {
    // The gauge grows visibly from the capacity the last refill showed.
    const float from = ShopModeCapacity(maxLevel, lastUpgradeLevel);
    MaxOil = from;
    ResizeFrame(frame, 1.0f, true, from, target);
    lastUpgradeLevel = units;
    ShowLowOil();
    return;
  }
  ResizeFrame(frame, 0.001f, false, target, target);
  lastUpgradeLevel = units;
  MaxOil = target;
  ShowLowOil();
  DrawFill();
}

void Oil::ResizeFrame(glm::vec2 size, float duration, bool animateCapacity, float fromMax,
                      float toMax) {
  RectTransform* frame = _gaugeParent.Get();
  if (!frame) {
    // Nothing to animate: the capacity takes its final value at once.
    MaxOil = toMax;
    DrawFill();
    return;
  }
  // Ends an earlier resize first, so two tweens do not write the frame and the capacity against
  // each other.
  Tween::KillAll(frame);
  _refillTime = Time::GameTime();
  Tween tween = Tween::Resize(
                    frame, [frame] { return frame->SizeDelta(); },
                    [frame](glm::vec2 s) { frame->SetSizeDelta(s); }, size, duration)
                    .SetEase(Ease::Linear)
                    .SetSnapping()
                    .SetLink(this);
  if (!animateCapacity) return;
  tween
      .OnUpdate([this, fromMax, toMax] {
        // Elapsed seconds serve directly as the share done because the animated resize lasts 1 s;
        // another duration would need dividing by it here.
        const float t = std::clamp(Time::GameTime() - _refillTime, 0.0f, 1.0f);
        MaxOil = fromMax + (toMax - fromMax) * t;
        DrawFill();
      })
      .OnComplete([this, toMax] {
        MaxOil = toMax;
        DrawFill();
      });
}

void Oil::StartSpendingOil() {
  // Stopping the old drain keeps a second call from burning fuel twice as fast.
  StopCoroutine(_drain);
  _drain = StartCoroutine(Drain());
  if (RectTransform* slider = _sliderImage.Get())
    slider->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

Routine Oil::Drain() {
  while (true) {
    // Checked before burning, so the tick that empties the tank is followed by one more wait. Fuel
    // added within those 0.3 s keeps the run going.
    if (CurrentOilValue <= 0.0f) {
      if (GameController* controller = GameController::Current()) controller->FuelLost();
      co_return;
    }
    const MoveDirection* source = Joystick();
    // The length is capped at 1, and without a steering source the tick burns nothing.
    const float input = source ? std::min(glm::length(source->Direction()), 1.0f) : 0.0f;
    step = TickCost(input, ShopMode(), ShopMode() ? TankUnits() : 0, CurrentOilLevel);
    CurrentOilValue -= step;
    DrawFill();
    ShowLowOil();
    co_await Wait(kTickSeconds);
  }
}

void Oil::AddOil(int value) {
  // The limit is the base tank, not the shop's full scale. At level 2 it is 70: from 50, adding 10
  // gives 60, while adding 20 triggers a refill.
  if (CurrentOilValue + static_cast<float>(value) >= BaseTank(_currentLevel)) {
    UpdateValues();
    return;
  }
  CurrentOilValue += static_cast<float>(value);
}

MoveDirection* Oil::Joystick() {
  const GameController* controller = GameController::Current();
  const Control* control = controller ? controller->Control.Get() : nullptr;
  return control ? control->Joystick() : nullptr;
}

void Oil::DrawFill() {
  // The capacity is 0 until the first refill, so the test avoids dividing by zero.
  if (UiImage* fill = _fillImage.Get())
    fill->SetFillAmount(MaxOil > 0.0f ? CurrentOilValue / MaxOil : 0.0f);
}

void Oil::ShowLowOil() {
  // The mark compares plain units, so it appears below 15 whatever the tank's size.
  if (GameObject* low = _lowOil.Get()) low->SetActive(CurrentOilValue < kLowFuel);
}

}  // namespace dh
