/*
 * Fills the cash-out window's labels each time it is shown and answers its buttons. Show gathers
 * the balance from HongbaoData and the user id from the channel SDK, while one constant,
 * TIXIAN_CASH_FEN, feeds the amount, the threshold text and the button's tip, so the three agree.
 */
#include "monetisation/hongbao/tixian_win.h"

#include "kernel/localization/localization.h"
#include "monetisation/hongbao/hongbao_data.h"
#include "monetisation/hongbao/hongbao_float_tips.h"
#include "monetisation/hongbao/hongbao_texts.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "platform/sdk/channel_sdk.h"

namespace dh {
namespace {

constexpr const char* kUserIdKey = "Cashout_UserId";            // "用户ID："
constexpr const char* kThresholdKey = "Cashout_Threshold";      // "余额满{0}元即可提现"
constexpr const char* kNotEnoughKey = "Cashout_NotEnough";      // "余额不足{0}元"
constexpr const char* kExplanationKey = "Cashout_Explanation";  // "提现说明"

// An empty reference is skipped, so one unbound label does not stop the others from being filled.
void SetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void TixianWin::Show(Action back) {
  // `back` is moved into the base call and must not be used after it.
  HongbaoUI::Show(std::move(back));
  SetText(txtAmount, hongbao_texts::Amount(HongbaoData::inst().hongbaoAmountFen()));
  const ChannelSdk* sdk = ChannelSdk::Get();
  // Without a channel SDK the label shows the translated prefix alone.
  SetText(txtUserId, Localization::GetTranslation(kUserIdKey) + (sdk ? sdk->UserId() : ""));
  if (Toggle* choice = btnJine.Get()) choice->SetIsOn(true);
  SetText(txtTixianJine, hongbao_texts::ShortAmount(HongbaoData::TIXIAN_CASH_FEN));
  SetText(txtDesc,
          Localization::Format(Localization::GetTranslation(kThresholdKey),
                               {hongbao_texts::ShortNumber(HongbaoData::TIXIAN_CASH_FEN)}));
}

void TixianWin::OnClick_ButtonClose() { HongbaoUIs::inst().Hide(this); }

void TixianWin::OnClick_ButtonSugg() {
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->OpenFeedbackPage();
}

std::string TixianWin::DescPageAddress(const std::string& appId) const {
  // Works on a copy, as the setting stays unchanged. Trailing slashes go because kDescPageQuery
  // starts with one: "host//" and app id "42" give "host/tx/txsm.html?appid=42".
  std::string host = descPageHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + kDescPageQuery + appId;
}

void TixianWin::OnClick_ButtonDesc() {
  ChannelSdk* sdk = ChannelSdk::Get();
  if (!sdk) return;
  sdk->OpenWebPage(DescPageAddress(sdk->AppId()), Localization::GetTranslation(kExplanationKey));
}

void TixianWin::OnClick_ButtonTixian() {
  HongbaoFloatTips::Show(
      Localization::Format(Localization::GetTranslation(kNotEnoughKey),
                           {hongbao_texts::ShortNumber(HongbaoData::TIXIAN_CASH_FEN)}),
      kTipSeconds);
}

}  // namespace dh
