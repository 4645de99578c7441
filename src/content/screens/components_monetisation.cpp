// The monetisation's components a screen file may add (the channel bridge,
// the red envelopes), with the methods their buttons call.

#include "content/screens/component_registry.h"
#include "monetisation/dnqx_manager.h"
#include "monetisation/hongbao/button_tixian.h"
#include "monetisation/hongbao/finger_click.h"
#include "monetisation/hongbao/hongbao_ctrl.h"
#include "monetisation/hongbao/hongbao_float_tips.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "monetisation/hongbao/hongbao_win.h"
#include "monetisation/hongbao/tixian_win.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh::screens {

// Names are found in two steps: a click such as "TixianWin.OnClick_ButtonSugg" is split at its
// first dot, the type is looked up, and then the method in that type's own list. A type name must
// therefore hold no dot.
void RegisterMonetisationComponents(ComponentRegistry& registry) {
  registry.Add<DNQXManager>("DNQXManager");
  registry.Add<HongbaoUIs>("HongbaoUIs");
  registry.Add<HongbaoWin>("HongbaoWin")
      .Method("OnClick_ButtonClaim", &HongbaoWin::OnClick_ButtonClaim);
  registry.Add<TixianWin>("TixianWin")
      .Method("OnClick_ButtonClose", &TixianWin::OnClick_ButtonClose)
      .Method("OnClick_ButtonSugg", &TixianWin::OnClick_ButtonSugg)
      .Method("OnClick_ButtonDesc", &TixianWin::OnClick_ButtonDesc)
      .Method("OnClick_ButtonTixian", &TixianWin::OnClick_ButtonTixian);
  // This type and the three after it offer no click methods. A button can still show or hide their
  // objects with "GameObject.Show" and "GameObject.Hide", which need no entry here.
  registry.Add<HongbaoFloatTips>("HongbaoFloatTips");
  registry.Add<FingerClick>("FingerClick");
  registry.Add<ButtonTixian>("ButtonTixian");
  registry.Add<HongbaoStarter>("HongbaoStarter");
}

}  // namespace dh::screens
