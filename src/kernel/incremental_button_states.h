#pragma once
// Which of the four incremental upgrade buttons the onboarding shows, and
// whose first level it gives away. The flow's OnboardingManager decides; the
// shop turns the states into buttons through the controller's contract.

namespace dh {

struct IncrementalButtonStates {
  bool LongVisible = false;
  bool LongIsFree = false;
  bool OilVisible = false;
  bool OilIsFree = false;
  bool PowerVisible = false;
  bool PowerIsFree = false;
  bool SizeVisible = false;
  bool SizeIsFree = false;

  friend bool operator==(const IncrementalButtonStates&, const IncrementalButtonStates&) = default;
};

}  // namespace dh
