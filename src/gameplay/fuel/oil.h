#pragma once
// The fuel gauge: the tank's content and capacity, the drain in fixed ticks
// in proportion to the steering input, the low-fuel mark and the gauge's
// drawing. The scene's gauge is the object named "Oil"; everyone else reaches
// it through the game controller's currentOilUI. The input that burns fuel
// is the scene's steering controller's (Control owns the source).
//
// Fuel is in plain units. With L the bought "Oil" level the base tank is
// 5 L + 60; a refill sets the content to it. In the permanent-upgrade shop
// mode the gauge's full scale is 5 (M + P) + 60 instead (M the shop's highest
// fuel level, P the permanent tank units owned), so a refilled tank starts
// below the full scale, and the frame grows with the tank units.

#include <optional>

#include <glm/vec2.hpp>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/move_direction.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class UiImage;
class RectTransform;

class Oil : public Component {
 public:
  static constexpr float kTickSeconds = 0.3f;
  static constexpr float kLowFuel = 15.0f;

  // --- Set by the scene ---
  Ref<RectTransform> _sliderImage;    // scale reset to 1 when draining starts
  Ref<UiImage> _fillImage;            // fill = content / capacity
  Ref<GameObject> _lowOil;            // shown while the content is below kLowFuel
  Ref<RectTransform> _gaugeParent;    // the frame, grown by the permanent tank units
  std::optional<Item> MaxOilUpgrade;  // the permanent tank item

  // --- State ---
  int _currentLevel = 0;
  glm::vec2 Smallest{0.0f};  // frame size with no tank unit (the size at start)
  glm::vec2 Biggest{0.0f};   // with all of them (double height)
  float CurrentOilValue = 0.0f;
  float step = 1.0f;  // fuel burnt by the last tick
  float MaxOil = 0.0f;
  int CurrentOilLevel = 0;
  int lastUpgradeLevel = -1;  // tank units owned at the last refill

  void Start() override;

  // Refill to the base tank and redraw (animating a grown capacity).
  void UpdateValues();
  // Stops any drain of this gauge and starts a new one; the first tick runs now.
  void StartSpendingOil();
  // Adds fuel; reaching the base tank is a full refill instead.
  void AddOil(int value);
  // The steering source whose input burns fuel: the scene's steering
  // controller's, or nullptr.
  static MoveDirection* Joystick();

  float OilValue() const { return CurrentOilValue; }
  void SetOilValue(float value) { CurrentOilValue = value; }
  bool IsDraining() const { return IsRoutineRunning(_drain); }

  // The tank of an "Oil" level, and the shop-mode full scale.
  static float BaseTank(int level) { return 5.0f * static_cast<float>(level) + 60.0f; }
  static float ShopModeCapacity(int maxOilLevel, int tankUnits) {
    return BaseTank(maxOilLevel + tankUnits);
  }
  // Fuel burnt by one tick for an input length; in the shop mode the tank
  // units and the bought level make every tick a little dearer.
  static float TickCost(float inputLength, bool shopMode, int tankUnits, int oilLevel);

 private:
  Routine Drain();
  void DrawFill();
  void ShowLowOil();
  int TankUnits() const;
  int ShopMaxOilLevel() const;
  void ResizeFrame(glm::vec2 size, float duration, bool animateCapacity, float fromMax,
                   float toMax);

  RoutineId _drain = 0;
  float _refillTime = 0.0f;
};

}  // namespace dh
