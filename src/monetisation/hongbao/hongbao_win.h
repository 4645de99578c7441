#pragma once
// The new-user red-envelope window: shows the 8.88-yuan envelope and claims
// it into the record with its claim button (bound to OnClick_ButtonClaim by
// the template), then opens the cash-out window. A claim is taken once: the record is stored and
// committed before the window moves on, and a second press (or a record
// already claimed) adds nothing.

#include "monetisation/hongbao/hongbao_ui.h"
#include "platform/engine/object.h"

namespace dh {

class Text;

class HongbaoWin : public HongbaoUI {
 public:
  Ref<Text> txtAmount;

  void Show(Action back) override;
  void OnClick_ButtonClaim();

  template <class F>
  void Fields(F&& field) {
    field("txtAmount", txtAmount);
  }
};

}  // namespace dh
