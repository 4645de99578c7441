#pragma once
// The bridge to the channel SDK: every channel ad (rewarded videos,
// interstitials, the banner, the message and home-screen native ads), the
// store-channel rules, statistics events, server parameters, the back key and
// the channel's service buttons go through it. One bridge exists per process;
// it survives scene loads and is reached through `instance`. Ad failures are
// told to the player on its tip line. Where its ads sit on the screen is
// platform/sdk/ad_areas.h.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/sdk/channel_sdk.h"

namespace dh {

class Button;
class RectTransform;
class Text;

class DNQXManager : public Component {
 public:
  static inline Ref<DNQXManager> instance;

  // --- Set by the scene ---
  Ref<RectTransform> m_mainHT;    // where the home-screen native ad is drawn
  Ref<RectTransform> m_bottomHT;  // where the message ad is drawn
  Ref<Text> m_tip;                // the tip line
  // The game's own exit panel, set by each game scene: the back key opens it
  // where the channel has no exit dialog.
  Ref<GameObject> m_exitPanel;

  template <class F>
  void Fields(F&& field) {
    field("m_mainHT", m_mainHT);
    field("m_bottomHT", m_bottomHT);
    field("m_tip", m_tip);
    field("m_exitPanel", m_exitPanel);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;  // the back key

  // "isNewUser" (default 1): interstitials wait until the new-user period ends.
  static int32_t isNewUser();
  static void SetIsNewUser(int32_t value);

  // --- Store channel ---
  // The store channel contains `channel` (case-sensitive substring).
  bool GetChannel(const std::string& channel) const;
  // An ad-free build: the store channel is exactly "sucai" or "common".
  bool GetChannel() const;

  // --- Rewarded videos ---
  // Plays the video at `title`; `callback` runs only when the reward is
  // granted (at once in an ad-free build). When `owner` is given and has been
  // destroyed by then, the reward is dropped.
  void OnShowAd(const std::string& title, std::function<void()> callback,
                Ref<Component> owner = {});
  // Shows `btn` when a video is ready at `title` (or the build is ad-free);
  // the video mark follows the "vlogo" switch.
  void CheckAdReady(const std::string& title, GameObject* btn, GameObject* videoIcon) const;
  // Only the SDK's readiness at `title`.
  bool CheckAdReady(const std::string& title) const;

  // --- Interstitials (the callback is never run) ---
  void OnShowAdPlaque(const std::string& title, int32_t level, std::function<void()> callback = {});
  void OnShowAdPlaqueOppo(const std::string& title, int32_t level,
                          std::function<void()> callback = {});
  void OnShowAdPlaqueNoOppo(const std::string& title, int32_t level,
                            std::function<void()> callback = {});

  // --- Banner, message ad and home-screen native ad ---
  void ShowAdBanner();
  void HideAdBanner();
  void OnShowMSG(const std::string& title);  // always opens "load_msg"
  void OnHideMSG(const std::string& title);
  void OnShowQx();
  void OnHideQx();

  void ShowTip(const std::string& tip);

  // --- Statistics ---
  void OnTjCustom(const std::string& eventId);
  void OnTjCustom(const std::string& eventId, const std::string& key, const std::string& value);
  void OnTjCustom(const std::string& eventId, const StatPayload& value);
  // Level events of the statistics service, with the level's decimal text.
  void OnTjStartLevel(int32_t level);
  void OnTjStartWin(int32_t level);
  void OnTjLevelFail(int32_t level);

  // --- Server parameters ---
  // Asks for the channel's configuration and hands the value of `key` to
  // `callBack` when it answers with success (GameConfigRequests: every
  // request waiting is answered, whoever asked last).
  void GetServerConfig(const std::string& key, std::function<void(const std::string&)> callBack);

  // --- The new-user period ---
  void StartGetNewUser();
  void SetNewUser();

  // --- The back key and the channel's service buttons ---
  // The channel's exit dialog when its pay layer has one, else the game's exit panel.
  void OnBackKey();
  // Sets up the settings panel's channel buttons: feedback (shown on "vivo",
  // opens `fkPanel`), more games (shown on "oppo" with an exit dialog), the
  // user agreement and the privacy policy (their visibility unchanged), and
  // the contact text (shown on "oppo", the SDK's "Email"). Each may be
  // absent; every button loses its run-time click listeners first.
  void OnShowBtnByChanel(Button* fkBtn, Button* moreGameBtn, Button* yhBtn, Button* ysBtn,
                         GameObject* fkPanel, GameObject* oppoText);

 private:
  bool MayOpenInterstitial(const std::string& title, int32_t level) const;

  bool _started = false;
};

}  // namespace dh
