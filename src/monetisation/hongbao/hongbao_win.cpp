#include "monetisation/hongbao/hongbao_win.h"

#include "monetisation/hongbao/hongbao_data.h"
#include "monetisation/hongbao/hongbao_texts.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "monetisation/hongbao/tixian_win.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"

namespace dh {

void HongbaoWin::Show(Action back) {
  HongbaoUI::Show(std::move(back));
  if (Text* text = txtAmount.Get())
    text->SetText(hongbao_texts::Amount(HongbaoData::NEW_USER_HONGBAO_FEN));
}

void HongbaoWin::OnClick_ButtonClaim() {
  // A tap that reaches the window after it closed (a second tap in the same
  // frame) claims nothing and opens nothing.
  if (!GetGameObject()->ActiveInHierarchy()) return;
  HongbaoData& record = HongbaoData::inst();
  if (record.gotNewUserHongbao) {
    Log::Warning("The new-user red envelope was already claimed; nothing is added");
  } else {
    record.AddFen(HongbaoData::NEW_USER_HONGBAO_FEN);
    record.gotNewUserHongbao = true;
    record.Save();
  }
  HongbaoUIs& uis = HongbaoUIs::inst();
  uis.Show<TixianWin>(handlerBack);
  uis.Hide(this);
}

}  // namespace dh
