#pragma once
// One reward of a booster pickup: when first shown it acts once, by the
// first of its flags that is set, and removes itself 2 s later.
//   _isX      a sell multiplier of 1.2 to 1.9 for the run
//   _isCash   100 to 490 money, stored at once (not part of the run's earnings)
//   _isOil    5 to 14 fuel (a full refill when that reaches the base tank)
//   _isPower  5 to 19 seconds of maximum drill power

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class TextMesh;

class Multyplyer : public Component {
 public:
  static constexpr float kLifetime = 2.0f;  // seconds shown

  Ref<TextMesh> _t;  // the label on the reward
  bool _isX = false;
  bool _isCash = false;
  bool _isOil = false;
  bool _isPower = false;

  void Start() override;

  // The label of a multiplier ("x1.5") and of a sum of money ("250").
  static std::string MultiplierLabel(float multiplier);
  static std::string CashLabel(int amount);

 private:
  void Act();
  void SetLabel(const std::string& text);
};

}  // namespace dh
