#pragma once
// Turns the incremental upgrade levels into the excavator the player drives:
// the arm model mounted for the length level, the drill head's size and
// digging radius for the size level, and the drill power for the power
// level (or the maximum during a power boost). Lives on the game
// controller's object. Levels are read from the store every time. A power
// boost (the power timer's) gives the drill its maximum until it ends.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace dh {

class GameObject;
class Head;

class Upgrade : public Component {
 public:
  Ref<GameObject> _currentStick;     // the arm model placed in the scene
  std::vector<Prefab> _stickLevels;  // one arm model per length level; the head is child 1

  void Start() override;

  void UpdateAllStage();                 // length, then power, then fuel
  void UpdateLong();                     // rebuild the arm, then size
  void UpdateSize(bool max);             // hand the head to its followers, scale it, then power
  void UpdatePower(bool max);            // drill power and digging radius, then spin speed
  void UpdateOil();                      // refill the fuel gauge to the new tank
  void MaxPower() { UpdateSize(true); }  // a power boost starts
  void CurrentPower() { UpdateSize(false); }  // a power boost ends

  // The head's scale across the wall's plane, whatever its size level.
  static constexpr float kHeadDepthScale = 0.4f;

  // The numbers of each level.
  static float HeadScale(int sizeLevel, bool max);
  static float CapsuleRadius(int sizeLevel, bool max);
  // The head's solid core for a digging ring of that radius (both local).
  static float CoreRadius(float ringRadius);
  static int DrillPower(int powerLevel, bool max);

  // The drill head of the placed arm (the arm's second child), or nullptr.
  GameObject* CurrentHead() const;

 private:
  // Both live as long as this component.
  Connection _skinChanged;
  Connection _powerBoost;
};

}  // namespace dh
