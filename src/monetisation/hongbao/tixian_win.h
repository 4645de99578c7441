#pragma once
// The cash-out window: the red-envelope balance, the player's channel user
// id, the single cash-out amount (the 30-yuan threshold) and its
// explanation, with feedback and an explanation page. Nothing is ever paid
// out: the cash-out button answers with a floating tip that the balance is
// below the threshold, at any balance. Its texts, toggle and the buttons'
// bindings come with the template.

#include <string>

#include "monetisation/hongbao/hongbao_ui.h"
#include "platform/engine/object.h"

namespace dh {

class Text;
class Toggle;

class TixianWin : public HongbaoUI {
 public:
  // The explanation page's path and query; the channel's app id follows.
  static constexpr const char* kDescPageQuery = "/tx/txsm.html?appid=";
  static constexpr float kTipSeconds = 2.0f;

  Ref<Text> txtAmount;
  Ref<Text> txtUserId;
  Ref<Text> txtTixianJine;
  Ref<Text> txtDesc;
  Ref<Toggle> btnJine;
  // Scheme and host of the explanation page (a setting of the window).
  std::string descPageHost = "https://hongbao.drillhead.example";

  void Show(Action back) override;

  void OnClick_ButtonClose();
  void OnClick_ButtonSugg();
  void OnClick_ButtonDesc();
  void OnClick_ButtonTixian();

  // The explanation page's address for the app id.
  std::string DescPageAddress(const std::string& appId) const;

  template <class F>
  void Fields(F&& field) {
    field("txtAmount", txtAmount);
    field("txtUserId", txtUserId);
    field("txtTixianJine", txtTixianJine);
    field("txtDesc", txtDesc);
    field("btnJine", btnJine);
    field("descPageHost", descPageHost);
  }
};

}  // namespace dh
