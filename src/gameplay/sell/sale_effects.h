#pragma once
// What a sale looks like besides the coin that pops out of the pit: a "+N"
// that rises from the pit and fades, a coin that flies from the pit to the
// money counter, and a short punch of the counter as it lands. Both are drawn
// on the interface, where the pit is on the screen, kept inside the part of
// the screen that no banner covers (the camera follows the head, so the pit
// may be at the screen's edge). It reads the run's block earnings once a
// frame and draws from their growth; it changes no amount and no timing of
// the game and draws no random numbers.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class RectTransform;
class Sell;
class Text;

class SaleEffects : public Component {
 public:
  static constexpr float kLabelSeconds = 0.9f;
  static constexpr float kLabelRise = 110.0f;  // interface pixels over the label's life
  static constexpr float kFlightSeconds = 0.6f;
  static constexpr float kPunchSeconds = 0.2f;
  static constexpr float kPunchScale = 1.25f;

  // --- Set by the scene ---
  Ref<Sell> sell;                         // whose run earnings are shown
  std::vector<Ref<Text>> labels;          // the "+N" labels on the interface, hidden while free
  std::vector<Ref<RectTransform>> coins;  // coin pictures on the interface, hidden while free
  Ref<RectTransform> counter;             // the money counter, punched as a coin lands

  void Update() override;

  // Shows a sale of `amount`: a label, and a coin on its way to the counter.
  void ShowSale(float amount);
  // The label of an amount: "+0.25", "+3", "+12.5" (at most two decimals).
  static std::string AmountText(float amount);
  // Labels and coins on their way now.
  int LabelsShown() const;
  int CoinsFlying() const;
  // The counter's punch scale `age` seconds after a coin landed (1 at rest).
  static float PunchScale(float age);

 private:
  struct Flight {
    float age = -1.0f;     // seconds since it started; negative: free
    glm::vec2 from{0.0f};  // interface pixels
  };
  void StartLabel(float amount);
  void StartCoin();
  void AnimateLabels(float dt);
  void AnimateCoins(float dt);
  void AnimatePunch(float dt);
  glm::vec2 CounterCentre() const;
  glm::vec2 SellPointOnInterface() const;

  std::vector<Flight> _labelFlights;
  std::vector<Flight> _coinFlights;
  size_t _nextLabel = 0;
  size_t _nextCoin = 0;
  float _shownEarnings = 0.0f;
  float _punchAge = -1.0f;
};

}  // namespace dh
