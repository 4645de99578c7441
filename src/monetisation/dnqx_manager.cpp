/*
 * Passes the game's requests for ads, statistics and server parameters to the channel SDK, and
 * handles what the player sees around them. The SDK is looked up afresh in each call, and most
 * requests are silently dropped when there is none. Methods that open ads first ask GetChannel()
 * whether the build is ad-free; rewarded videos then grant the reward at once, the other ads are
 * skipped. Interstitials also pass MayOpenInterstitial, which combines the SDK's level rule with
 * the saved new-user value. Results of videos come back through a callback that runs the reward or
 * writes to the tip line.
 */
#include "monetisation/dnqx_manager.h"

#include <optional>

#include "kernel/localization/localization.h"
#include "kernel/player_keys.h"
#include "monetisation/game_config_requests.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui.h"

namespace dh {
namespace {

// Text keys of the tip line's messages.
constexpr const char* kNoVideoTip = "Tip_NoVideo";
constexpr const char* kVideoFailedTip = "Tip_VideoFailed";
constexpr const char* kPlayAgainTip = "Tip_VideoReward";
constexpr const char* kMessageAd = "load_msg";
constexpr const char* kHomeNativeAd = "mini_video";
constexpr const char* kBanner = "banner";

void SetActive(RectTransform* rect, bool active) {
  if (rect) rect->GetGameObject()->SetActive(active);
}

// Where a native ad is drawn: the rectangle in interface units from the top left.
ScreenRect ScreenRectOf(RectTransform* rect) {
  if (!rect) return {};
  const Rect screen = rect->ScreenRect();
  const glm::vec2 min = Ui::ScreenToReference(screen.Min);
  const glm::vec2 max = Ui::ScreenToReference(screen.Max);
  const float top = Ui::ScreenToReference(Screen::Size()).y;
  return {min.x, top - max.y, max.x - min.x, max.y - min.y};
}

}  // namespace

void DNQXManager::Awake() {
  GetGameObject()->DontDestroyOnLoad();
  instance = this;  // the last one created wins
}

void DNQXManager::OnEnable() {
  // The component can be enabled again later; the loading event and the timer belong to the first
  // time only.
  if (_started) return;
  _started = true;
  OnTjCustom("app_loading_show");
  Invoke("StartGetNewUser", 5.0f, [this] { StartGetNewUser(); });
}

int32_t DNQXManager::isNewUser() { return keys::kIsNewUser.Get(); }
void DNQXManager::SetIsNewUser(int32_t value) { keys::kIsNewUser.Set(value); }

void DNQXManager::StartGetNewUser() {
  SetIsNewUser(0);
  Invoke("SetNewUser", 60.0f, [this] { SetNewUser(); });
}

void DNQXManager::SetNewUser() {
  SetIsNewUser(0);
  Log::Error("已经不是新用户");
}

// --- The back key ---

void DNQXManager::Update() {
  if (Input::GetKeyDown(Key::Back)) OnBackKey();
}

// Does nothing when the channel has no exit dialog and the scene has set no panel, or its panel is
// gone. A further press leaves an open panel open.
void DNQXManager::OnBackKey() {
  ChannelSdk* sdk = ChannelSdk::Get();
  if (sdk && sdk->SupportsExitDialog())
    sdk->OpenExitDialog();
  else if (GameObject* panel = m_exitPanel.Get())
    panel->SetActive(true);
}

// --- The settings panel's channel buttons ---

namespace {

// The button shows when `shown` and runs only `click` when clicked.
void Rebind(Button* button, std::optional<bool> shown, std::function<void()> click) {
  if (!button) return;
  button->OnClick.RemoveAllListeners();
  if (shown) button->GetGameObject()->SetActive(*shown);
  button->OnClick.AddListener(std::move(click));
}

}  // namespace

void DNQXManager::OnShowBtnByChanel(Button* fkBtn, Button* moreGameBtn, Button* yhBtn,
                                    Button* ysBtn, GameObject* fkPanel, GameObject* oppoText) {
  const bool vivo = GetChannel("vivo");
  const bool oppo = GetChannel("oppo");
  ChannelSdk* sdk = ChannelSdk::Get();
  const bool exitDialog = sdk && sdk->SupportsExitDialog();
  // The click can come long after this call, so the panel is held by a Ref and checked again then;
  // a raw pointer could dangle.
  Rebind(fkBtn, vivo, [panel = Ref<GameObject>(fkPanel)] {
    if (GameObject* p = panel.Get()) p->SetActive(true);
  });
  Rebind(moreGameBtn, oppo && exitDialog, [] {
    if (ChannelSdk* s = ChannelSdk::Get()) s->OpenMoreGames();
    Log::Error("moreGame");
  });
  if (oppoText) {
    oppoText->SetActive(oppo);
    Text* text = oppoText->GetComponent<Text>();
    // The label may sit on the object itself or on one of its children.
    if (!text) text = oppoText->GetComponentInChildren<Text>(true);
    if (text && sdk) text->SetText(sdk->ConfigValue("Email"));
  }
  Rebind(yhBtn, std::nullopt, [] {
    if (ChannelSdk* s = ChannelSdk::Get()) s->OpenUserAgreement();
    Log::Error("YHXY");
  });
  Rebind(ysBtn, std::nullopt, [] {
    if (ChannelSdk* s = ChannelSdk::Get()) s->OpenPrivacyPolicy();
    Log::Error("YSZC");
  });
}

// --- Store channel ---

bool DNQXManager::GetChannel(const std::string& channel) const {
  // An empty `channel` matches every store channel, because find then returns 0. Without an SDK
  // nothing matches.
  ChannelSdk* sdk = ChannelSdk::Get();
  return sdk && sdk->Channel().find(channel) != std::string::npos;
}

// Compares the whole name, unlike the overload above: "common2" contains "common" but is not
// ad-free. Without an SDK the build does not count as ad-free.
bool DNQXManager::GetChannel() const {
  ChannelSdk* sdk = ChannelSdk::Get();
  if (!sdk) return false;
  const std::string channel = sdk->Channel();
  return channel == "sucai" || channel == "common";
}

// --- Rewarded videos ---

void DNQXManager::OnShowAd(const std::string& title, std::function<void()> callback,
                           Ref<Component> owner) {
  // Noted now, because in the callback Get() returns null both for an owner that was never given
  // and for one destroyed meanwhile.
  const bool ownerGiven = !owner.IsNull();
  // Comes before the readiness check, so an ad-free build grants the reward even when no video is
  // ready.
  if (GetChannel()) {
    if (callback) callback();
    return;
  }
  if (!CheckAdReady(title)) {
    ShowTip(Localization::GetTranslation(kNoVideoTip));
    return;
  }
  OnTjCustom("ad_video_ready", "ad_pos", title);
  // The SDK pointer needs no test here: CheckAdReady returned true, which it does only with an SDK
  // present.
  ChannelSdk::Get()->OpenAd(
      title,
      [this, callback = std::move(callback), owner, ownerGiven](const ChannelAdResult& result) {
        const bool rewardOwnerAlive = !ownerGiven || owner.Get() != nullptr;
        if (result.code == kAdCompleted && callback) {
          // Only the reward depends on the owner. The play-again tip belongs to the bridge and
          // appears even if the owner is gone.
          if (rewardOwnerAlive) callback();
          if (result.playAgain) ShowTip(Localization::GetTranslation(kPlayAgainTip));
        } else {
          ShowTip(Localization::GetTranslation(kVideoFailedTip));
        }
      },
      this);
}

void DNQXManager::CheckAdReady(const std::string& title, GameObject* btn,
                               GameObject* videoIcon) const {
  if (videoIcon) {
    ChannelSdk* sdk = ChannelSdk::Get();
    // Only the exact value "0" hides the mark; any other value, or a missing SDK, shows it.
    videoIcon->SetActive(!(sdk && sdk->CustomSwitch("vlogo") == "0"));
  }
  if (btn) btn->SetActive(CheckAdReady(title) || GetChannel());
}

bool DNQXManager::CheckAdReady(const std::string& title) const {
  ChannelSdk* sdk = ChannelSdk::Get();
  return sdk && sdk->IsAdReady(title);
}

// --- Interstitials ---

bool DNQXManager::MayOpenInterstitial(const std::string& title, int32_t level) const {
  ChannelSdk* sdk = ChannelSdk::Get();
  // The level rule is asked of the SDK before the new-user test.
  return sdk && sdk->MayOpenAdAtLevel(title, level) && isNewUser() == 0;
}

void DNQXManager::OnShowAdPlaque(const std::string& title, int32_t level,
                                 std::function<void()> /*callback*/) {
  if (GetChannel()) return;
  if (MayOpenInterstitial(title, level)) ChannelSdk::Get()->OpenAd(title);
}

void DNQXManager::OnShowAdPlaqueOppo(const std::string& title, int32_t level,
                                     std::function<void()> /*callback*/) {
  // Both tests are needed: the first excludes ad-free builds, the second every channel whose name
  // lacks "oppo".
  if (GetChannel() || !GetChannel("oppo")) return;
  if (MayOpenInterstitial(title, level)) ChannelSdk::Get()->OpenAd(title);
}

void DNQXManager::OnShowAdPlaqueNoOppo(const std::string& title, int32_t level,
                                       std::function<void()> /*callback*/) {
  if (GetChannel()) return;
  // Returns before the SDK is asked anything, so the level rule is not consulted on this channel.
  if (GetChannel("oppo")) {
    Log::Error("oppo插屏页面打开主动弹出");
    return;
  }
  if (MayOpenInterstitial(title, level)) ChannelSdk::Get()->OpenAd(title);
}

// --- Banner, message ad, home-screen native ad ---

void DNQXManager::ShowAdBanner() {
  if (GetChannel()) return;
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->OpenAd(kBanner);
}

void DNQXManager::HideAdBanner() {
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->CloseAd(kBanner);
}

// The message ad takes the banner's place: the banner is closed here and asked for again in
// OnHideMSG, so the two calls belong in pairs.
void DNQXManager::OnShowMSG(const std::string& /*title*/) {
  if (GetChannel()) return;
  SetActive(m_bottomHT.Get(), true);
  if (ChannelSdk* sdk = ChannelSdk::Get())
    sdk->OpenNativeAd(ScreenRectOf(m_bottomHT.Get()), kMessageAd);
  HideAdBanner();
}

// Closes the ad under the caller's `title`. To close what OnShowMSG opened, pass "load_msg", the
// name it is opened under.
void DNQXManager::OnHideMSG(const std::string& title) {
  SetActive(m_bottomHT.Get(), false);
  ShowAdBanner();
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->CloseAd(title);
}

// Unlike the message ad, this one leaves the banner alone.
void DNQXManager::OnShowQx() {
  if (GetChannel()) return;
  SetActive(m_mainHT.Get(), true);
  if (ChannelSdk* sdk = ChannelSdk::Get())
    sdk->OpenNativeAdWhenReady(ScreenRectOf(m_mainHT.Get()), kHomeNativeAd);
}

void DNQXManager::OnHideQx() {
  SetActive(m_mainHT.Get(), false);
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->CloseAd(kHomeNativeAd);
}

// --- Tip line ---

void DNQXManager::ShowTip(const std::string& tip) {
  Text* text = m_tip.Get();
  if (!text) return;
  GameObject* line = text->GetGameObject();
  line->SetActive(true);
  Transform* transform = line->GetTransform();
  // A tip may still be moving. Its tween is stopped before the position is set, or the old and the
  // new move would both drive the same line.
  Tween::KillAll(line);
  transform->SetLocalPosition({0.0f, 300.0f, 0.0f});
  text->SetText(tip);
  // The line may be destroyed during the second the move takes, so the completion looks it up
  // again before hiding it.
  Ref<GameObject> lineRef(line);
  Tween::LocalMoveY(transform, 600.0f, 1.0f).OnComplete([lineRef] {
    if (GameObject* l = lineRef.Get()) l->SetActive(false);
  });
}

// --- Statistics ---

void DNQXManager::OnTjCustom(const std::string& eventId) { OnTjCustom(eventId, StatPayload{}); }

// Wraps one pair into a payload and passes it on; all three overloads end in the one below, the
// single place where custom events reach the SDK.
void DNQXManager::OnTjCustom(const std::string& eventId, const std::string& key,
                             const std::string& value) {
  OnTjCustom(eventId, StatPayload{{key, value}});
}

void DNQXManager::OnTjCustom(const std::string& eventId, const StatPayload& value) {
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->SendCustomEvent(eventId, value);
}

void DNQXManager::OnTjStartLevel(int32_t level) {
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->SendLevelStarted(std::to_string(level));
}

// Despite its name this reports the end of a level, not a start: level 12 is sent as finished with
// the text "12".
void DNQXManager::OnTjStartWin(int32_t level) {
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->SendLevelFinished(std::to_string(level), "");
}

void DNQXManager::OnTjLevelFail(int32_t level) {
  if (ChannelSdk* sdk = ChannelSdk::Get()) sdk->SendLevelFailed(std::to_string(level), "");
}

// --- Server parameters ---

void DNQXManager::GetServerConfig(const std::string& key,
                                  std::function<void(const std::string&)> callBack) {
  // The answer carries only success or failure, so the value is read from the SDK when it arrives.
  // On failure `callBack` is not run, and a caller must not wait for it. Passing `this` as owner
  // drops the answer if the bridge has been destroyed by then.
  GameConfigRequests::Request(
      1,
      [key, callBack = std::move(callBack)](bool success) {
        ChannelSdk* answering = ChannelSdk::Get();
        if (success && answering && callBack) callBack(answering->GameParam(key));
      },
      this);
}

}  // namespace dh
