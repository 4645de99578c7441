#pragma once
// The new-user red-envelope window: shows the 8.88-yuan envelope and claims
// it into the record with the claim button ("Claim" under the window), then
// opens the cash-out window. A claim is taken once: the record is stored and
// committed before the window moves on, and a second press (or a record
// already claimed) adds nothing.

#include "monetisation/hongbao/hongbao_ui.h"
#include "platform/engine/object.h"

namespace dh {

class Text;

class HongbaoWin : public HongbaoUI {
 public:
  static constexpr const char* kAmountPath = "Amount";
  static constexpr const char* kClaimPath = "Claim";

  Ref<Text> txtAmount;  // found at kAmountPath when not set

  void Awake() override;
  void Show(Action back) override;
  void OnClick_ButtonClaim();
};

}  // namespace dh
