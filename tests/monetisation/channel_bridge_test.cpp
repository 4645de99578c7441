// The channel bridge's rules: which ad each channel and new-user state opens,
// rewards and tips, the video marks, and the statistics operations.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/localization/localization.h"
#include "kernel/player_keys.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "support/fake_sdks.h"
#include "support/player_test.h"

namespace dh {
namespace {

using test::FakeChannelSdk;

class ChannelBridgeTest : public test::PlayerTest {
 protected:
  ChannelBridgeTest() {
    UseShippedAssets();
    Localization::Start("ZH-CN");
    GameObject* root = GameObject::Create("DNQXManager");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    bridge = root->AddComponent<DNQXManager>();
    GameObject* tip = GameObject::Create("Tip", root);
    tip->AddComponent<RectTransform>();
    bridge->m_tip = tip->AddComponent<Text>();
    tip->SetActive(false);
    Frames(1);
  }
  ~ChannelBridgeTest() override { Localization::Reset(); }

  std::string Tip() const {
    const Text* tip = bridge->m_tip.Get();
    return tip && tip->GetGameObject()->ActiveSelf() ? tip->GetText() : "";
  }
  static std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
  }

  FakeChannelSdk channel;
  DNQXManager* bridge = nullptr;
};

// Each channel and new-user state against every opening operation, in one
// order: the video "dj_mfzs" (ready), the three interstitial forms, the
// banner, the message ad and the home-screen native ad.
TEST_F(ChannelBridgeTest, EachChannelOpensItsAdsUnderTheNewUserRule) {
  struct Row {
    const char* channel;
    int newUser;
    const char* opened;  // positions asked of the SDK, in order
    bool rewardAtOnce;   // ad-free: the reward without a video
    bool oppoNotice;     // the non-"oppo" interstitial refused on an "oppo" channel
  };
  const Row rows[] = {
      {"common", 0, "", true, false},
      {"sucai", 0, "", true, false},
      {"sucai", 1, "", true, false},
      {"oppo", 0, "dj_mfzs game_win level_win banner load_msg mini_video", false, true},
      {"oppo", 1, "dj_mfzs banner load_msg mini_video", false, true},
      {"opposd", 0, "dj_mfzs game_win level_win banner load_msg mini_video", false, true},
      // Extending an ad-free name makes another channel, outside the "oppo" family.
      {"sucai2", 0, "dj_mfzs game_win level_win banner load_msg mini_video", false, false},
      {"sucai2", 1, "dj_mfzs banner load_msg mini_video", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.channel) + " new user " + std::to_string(row.newUser));
    channel.Reset(row.channel);
    channel.ready = {"dj_mfzs"};
    keys::kIsNewUser.Set(row.newUser);
    warnings.clear();
    int rewards = 0;

    bridge->OnShowAd("dj_mfzs", [&] { ++rewards; });
    EXPECT_EQ(rewards, row.rewardAtOnce ? 1 : 0);
    channel.FinishVideos();
    EXPECT_EQ(rewards, 1) << "one reward, after the video when there is one";
    EXPECT_EQ(channel.EventsNamed("ad_video_ready").size(), row.rewardAtOnce ? 0u : 1u);
    bridge->OnShowAdPlaque("game_win", 3);
    bridge->OnShowAdPlaqueOppo("level_win", 3);
    bridge->OnShowAdPlaqueNoOppo("level_win", 3);
    bridge->ShowAdBanner();
    bridge->OnShowMSG("load_msg");
    bridge->OnShowQx();
    EXPECT_EQ(Joined(channel.opened), row.opened);
    const bool noticed = !warnings.empty() && warnings.back() == "oppo插屏页面打开主动弹出";
    EXPECT_EQ(noticed, row.oppoNotice);

    // Closing asks the SDK in every channel; the banner comes back with the message ad's end.
    channel.opened.clear();
    bridge->OnHideMSG("load_msg");
    bridge->OnHideQx();
    bridge->HideAdBanner();
    // Showing the message ad closed the banner, outside the ad-free channels.
    EXPECT_EQ(Joined(channel.closed), row.rewardAtOnce ? "load_msg mini_video banner"
                                                       : "banner load_msg mini_video banner");
    EXPECT_EQ(Joined(channel.opened), row.rewardAtOnce ? "" : "banner");
  }
}

TEST_F(ChannelBridgeTest, AFreshInstallCountsAsNewUserAndOpensNoInterstitial) {
  channel.channel = "vivo";
  ASSERT_FALSE(keys::kIsNewUser.Exists());
  bridge->OnShowAdPlaque("game_win", 3);
  bridge->OnShowAdPlaqueNoOppo("level_win", 3);
  EXPECT_TRUE(channel.opened.empty());
  Seconds(5.1);  // the new-user period ends 5 s after the bridge started
  EXPECT_EQ(keys::kIsNewUser.Get(), 0);
  bridge->OnShowAdPlaque("game_win", 3);
  EXPECT_EQ(Joined(channel.opened), "game_win");
}

TEST_F(ChannelBridgeTest, VideoOutcomesGrantOnlyOnSuccessAndTellTheRestOnTheTipLine) {
  struct Row {
    bool ready;
    int result;
    bool playAgain;
    int rewards;
    const char* tip;
  };
  const Row rows[] = {
      {false, kAdCompleted, false, 0, "沒有视频广告"},  {true, kAdCompleted, false, 1, ""},
      {true, kAdCompleted, true, 1, "获得1000资金"},    {true, kAdFailed, false, 0, "打开视频失败"},
      {true, kAdClosedEarly, false, 0, "打开视频失败"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tip);
    channel.Reset("vivo");
    if (row.ready) channel.ready = {"buff_mfzs"};
    channel.videoResult = row.result;
    channel.playAgain = row.playAgain;
    bridge->m_tip->GetGameObject()->SetActive(false);
    int rewards = 0;
    bridge->OnShowAd("buff_mfzs", [&] { ++rewards; });
    channel.FinishVideos();
    EXPECT_EQ(rewards, row.rewards);
    EXPECT_EQ(Tip(), row.tip);
  }
}

// The button follows readiness (or the ad-free channel); the video mark
// follows only the "vlogo" switch.
TEST_F(ChannelBridgeTest, ReadinessShowsTheButtonAndVlogoTheVideoMark) {
  struct Row {
    const char* channel;
    const char* vlogo;  // nullptr: the back end has no such switch
    bool ready;
    bool button;
    bool mark;
  };
  const Row rows[] = {
      {"vivo", "1", true, true, true},    {"vivo", "1", false, false, true},
      {"vivo", "0", true, true, false},   {"vivo", nullptr, false, false, true},
      {"sucai", "0", false, true, false}, {"common", "1", false, true, true},
  };
  GameObject* button = GameObject::Create("Button");
  GameObject* mark = GameObject::Create("Mark", button);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.channel) + " vlogo " + (row.vlogo ? row.vlogo : "absent") +
                 (row.ready ? " ready" : ""));
    channel.Reset(row.channel);
    if (row.vlogo) channel.switches["vlogo"] = row.vlogo;
    if (row.ready) channel.ready = {"skin_mfzs"};
    bridge->CheckAdReady("skin_mfzs", button, mark);
    EXPECT_EQ(button->ActiveSelf(), row.button);
    EXPECT_EQ(mark->ActiveSelf(), row.mark);
    // The position alone is only the SDK's readiness, ad-free or not.
    EXPECT_EQ(bridge->CheckAdReady("skin_mfzs"), row.ready);
  }
}

TEST_F(ChannelBridgeTest, StatisticsOperationsSendTheirPayloadsAsGiven) {
  bridge->OnTjCustom("app_home_show");
  bridge->OnTjCustom("ad_video_ready", "ad_pos", "home_mfzs");
  bridge->OnTjCustom("self_start", {{"level", "4"}, {"start", "1"}});
  const std::vector<FakeChannelSdk::Event> expected = {
      {"app_loading_show", {}},  // sent when the bridge was first enabled
      {"app_home_show", {}},
      {"ad_video_ready", {{"ad_pos", "home_mfzs"}}},
      {"self_start", {{"level", "4"}, {"start", "1"}}},
  };
  ASSERT_EQ(channel.events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(channel.events[i].id, expected[i].id);
    EXPECT_EQ(channel.events[i].payload, expected[i].payload) << expected[i].id;
  }
  bridge->OnTjStartLevel(7);
  bridge->OnTjStartWin(7);
  bridge->OnTjLevelFail(12);
  EXPECT_EQ(channel.levelEvents,
            (std::vector<std::string>{"started 7", "finished 7 ''", "failed 12 ''"}));
}

}  // namespace
}  // namespace dh
