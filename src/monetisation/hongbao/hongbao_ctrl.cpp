/*
 * Settles whether red envelopes are offered and guards the way to their windows. CheckShowHongbao
 * requests the configuration, and the answer passes through Decide into isEnable, which
 * ShowTixianWin reads later. HongbaoStarter starts that check from a run phase.
 */
#include "monetisation/hongbao/hongbao_ctrl.h"

#include "kernel/run_phases.h"
#include "monetisation/dnqx_manager.h"
#include "monetisation/hongbao/hongbao_data.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "monetisation/hongbao/hongbao_win.h"
#include "monetisation/hongbao/platform_util.h"
#include "monetisation/hongbao/tixian_win.h"
#include "platform/engine/log.h"
#include "platform/sdk/channel_sdk.h"

namespace dh {
namespace {

constexpr int kConfigVersion = 2;
constexpr const char* kRedEnvelopeChannel = "opposd";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

bool HongbaoCtrl::Decide(bool got) {
  bool enable = false;
  if (got) {
    const std::string value = PlatformUtil::GetGameParamValue("hbsh", "0");
    // The text must match exactly: "1" enables, while "true" or "01" does not.
    enable = value == "1";
    Log::Info("@@@@@@@@@ hbsh = " + value);
  } else {
    const ChannelSdk* sdk = ChannelSdk::Get();
    const std::string id = sdk ? sdk->BoughtUserId() : "";
    Log::Info("@@@@@@@@@ GetBuyUserId = " + id);
    // Without an SDK the id is empty, so this branch leaves the feature off.
    enable = id == "default";
  }
  const DNQXManager* bridge = DNQXManager::instance.Get();
  // The channel test applies to both branches, and a missing bridge counts as a refusal.
  return enable && bridge && bridge->GetChannel(kRedEnvelopeChannel);
}

void HongbaoCtrl::CheckShowHongbao(Action handlerBack) {
  PlatformUtil::GetGameConfigs(
      [handlerBack = std::move(handlerBack)](bool got) {
        isEnable = Decide(got);
        Log::Info(std::string("@@@@@@@@@ HongbaoCtrl.isEnable = ") + TrueFalse(isEnable));
        Log::Info(std::string("@@@@@@@@@ ShowHongbaoWin ") + TrueFalse(isEnable));
        // Each path takes care of handlerBack once: the window remembers it for closing, or it
        // runs here at once.
        if (isEnable && !HongbaoData::inst().gotNewUserHongbao)
          HongbaoUIs::inst().Show<HongbaoWin>(handlerBack);
        else if (handlerBack)
          handlerBack();
      },
      kConfigVersion);
}

void HongbaoCtrl::ShowTixianWin(Action handlerBack) {
  if (isEnable)
    HongbaoUIs::inst().Show<TixianWin>(std::move(handlerBack));
  else if (handlerBack)
    handlerBack();
}

void HongbaoStarter::Awake() {
  _check = RunPhases::RedEnvelopeCheck.Connect([] { HongbaoCtrl::CheckShowHongbao(); });
}

}  // namespace dh
