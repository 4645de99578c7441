// The interstitial pacing on "AdsSettings" and AdsUtil's rewarded videos,
// against the publishing SDK's stand-in.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "monetisation/ads.h"
#include "monetisation/ads_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/time.h"
#include "platform/sdk/sdk_screen.h"
#include "sdk/sdk_fixture.h"

namespace dh {
namespace {

// The pacing values these tests use; the SDK has them only once initialised.
Json Pacing(Json publishing = Json::object()) {
  // The two gaps add up to the 15 s countdown that follows a processed interstitial. The two start
  // delays, 12 and 40 s, differ from it and from each other, so a timer value tells which rule set
  // it.
  Json settings = {
      {"publishing",
       {{"initDelay", 2.0}, {"privacyClosedDelay", nullptr}, {"remoteConfigBeforeInit", false}}},
      {"remoteConfig",
       {{"CustomAdsConfig",
         {{"Interstitial_StaticGap", 10.0},
          {"Interstitial_DynamicGap", 5.0},
          {"Interstitial_FirstLevelStartDelay", 12.0},
          {"Interstitial_DefStartDelay", 40.0},
          {"Interstitial_GamesBetween", 3}}}}},
      {"banner", {{"default", {{"latency", 0.0}}}}},
      {"interstitial", {{"default", {{"latency", 0.5}, {"duration", 2.0}}}}},
      {"rewarded", {{"default", {{"latency", 0.5}, {"duration", 2.0}, {"closeAfter", 1.0}}}}},
  };
  // Replaces or adds single publishing settings and keeps the others, so a test names just what it
  // changes.
  settings["publishing"].update(publishing);
  return settings;
}

class AdPacingTest : public test::SdkTest {
 protected:
  AdPacingTest() {
    // Remote configuration is shared by the whole process; this drops what an earlier test left.
    RemoteConfig::ResetConfiguration();
    // The store member is already built here, as member initialisers run before the constructor's
    // body.
    KeyValueStore::Install(store.get());
  }
  ~AdPacingTest() override {
    sdks.reset();
    engine.reset();
    KeyValueStore::Install(nullptr);
  }

  // The stand-ins with these settings, then the pacing as the start-up scene makes it.
  void StartPacing(const Json& settings = Pacing()) {
    Install(settings);
    ads = GameObject::Create(Ads::kObjectName)->AddComponent<Ads>();
    Frames(1);
  }
  // A new process: engine, stand-ins and pacing made afresh.
  void Restart() {
    // The store is kept, as saved values outlive a process. The `ads` pointer belongs to the old
    // engine and must not be used until StartPacing sets it again.
    sdks.reset();
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{.headless = true});
  }
  // Until the SDK has initialised and the countdown runs.
  void Initialise() { Seconds(2.1); }

  // The publishing SDK's banner is in view.
  static bool PublishingBanner() {
    for (const PlacedAd& ad : SdkScreen::Get()->Placed())
      if (ad.source == "publishing" && ad.kind == PlacedAdKind::Banner) return true;
    return false;
  }
  // The placements of the publishing interstitials asked for so far.
  std::vector<std::string> Interstitials() const {
    std::vector<std::string> names;
    // Read from the event log, so the names come in the order they were asked for and stay listed
    // after the ad has closed.
    for (const auto& line : sdks->Events().Lines())
      if (line["source"] == "publishing" && line["kind"] == "interstitial")
        names.push_back(line["name"]);
    return names;
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  Ads* ads = nullptr;
};

TEST_F(AdPacingTest, TheCountdownStartsAtInitialisationFromTheRemoteStartDelay) {
  struct Row {
    const char* player;
    int level;            // "level", the pacing's own counter
    bool firstProcessed;  // "FirstLevelInterProcessed"
    float timer;
  };
  const Row rows[] = {
      {"fresh install", 0, false, 12.0f},
      {"a level played", 3, false, 40.0f},
      {"first interstitial dealt with", 0, true, 15.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.player);
    Restart();
    // Replaced after Restart, when the old engine's objects are gone. The old store is freed here,
    // so the new one has to be installed straight away.
    store = KeyValueStore::OpenInMemory();
    KeyValueStore::Install(store.get());
    // Set before the pacing starts, because the choice of delay depends on these keys.
    keys::kLevelSecond.Set(row.level);
    if (row.firstProcessed) keys::kFirstLevelInterProcessed.Set(1);
    StartPacing();
    EXPECT_EQ(ads->CurrentTimer(), 0.0f) << "nothing counts before the SDK has initialised";
    Initialise();
    // An exact comparison works since the countdown moves in whole seconds: 0.1 s after
    // initialisation nothing has been taken off. The last row gets 10 + 5 = 15, without a start
    // delay.
    EXPECT_EQ(ads->CurrentTimer(), row.timer);
    EXPECT_EQ(ads->currentAdsSettings.Interstitial_StaticGap, 10.0f);
  }
}

TEST_F(AdPacingTest, ASignificantActionShowsAnInterstitialOnlyOnceOneIsDue) {
  StartPacing();
  Initialise();
  int continued = 0;
  AdsUtil::TryShowInterstitial([&] { ++continued; });
  EXPECT_EQ(continued, 1) << "not due: the game goes on at once";
  EXPECT_FALSE(ads->CanShowInterByGameAction());

  // Uses up the whole 12 s start delay.
  Seconds(12.0);
  EXPECT_TRUE(ads->CanShowInterByGameAction());
  EXPECT_FALSE(ads->CanCountSeconds()) << "the countdown stops once one is due";
  ads->AddGameBetween();
  ads->AddGameBetween();

  // Due, but the player was never asked to rate the game: processed, not shown.
  AdsUtil::TryShowInterstitial([&] { ++continued; });
  EXPECT_EQ(continued, 1) << "the continuation is dropped";
  EXPECT_TRUE(Interstitials().empty());
  EXPECT_EQ(ads->GamesCount(), 0);
  EXPECT_EQ(ads->CurrentTimer(), 15.0f);
  EXPECT_EQ(keys::kFirstLevelInterProcessed.Get(), 1);
  EXPECT_TRUE(ads->BannerShown()) << "the banner is asked for with the first one processed";

  // The next gap opens to significant actions in its last 5 seconds.
  Seconds(9.5);
  EXPECT_FALSE(ads->CanShowInterByGameAction());
  Seconds(2.0);
  EXPECT_TRUE(ads->CanShowInterByGameAction());
  EXPECT_TRUE(ads->CanCountSeconds());
}

TEST_F(AdPacingTest, TheThirdGameForcesOneUntilAnInterstitialIsProcessed) {
  StartPacing();
  EXPECT_FALSE(ads->AddGameBetween());
  EXPECT_FALSE(ads->AddGameBetween());
  EXPECT_TRUE(ads->AddGameBetween());
  // Past the limit of 3 the answer stays true. Restarting the timer also clears the count, so the
  // next game is the first again.
  EXPECT_TRUE(ads->AddGameBetween());
  ads->RestartTimer();
  EXPECT_FALSE(ads->AddGameBetween());
}

TEST_F(AdPacingTest, TheCountdownStandsStillAtTimeScaleZero) {
  StartPacing();
  Initialise();
  Seconds(3.0);
  const float counted = ads->CurrentTimer();
  EXPECT_EQ(counted, 9.0f);
  Time::SetTimeScale(0.0f);
  // Longer than the 9 s left, so a countdown on real time would have run out.
  Seconds(20.0);
  EXPECT_EQ(ads->CurrentTimer(), counted);
  EXPECT_FALSE(ads->CanShowInterByGameAction());
  Time::SetTimeScale(1.0f);
  Seconds(2.0);
  EXPECT_EQ(ads->CurrentTimer(), counted - 2.0f);
}

TEST_F(AdPacingTest, ClosingThePrivacyScreenSchedulesTheBannerAnew) {
  // Initialises at once, with the privacy screen closing at 6 s. The banner's 10 s then start over
  // and end at 16 s, between the checks at 15.5 and 16.5 s.
  StartPacing(Pacing({{"initDelay", 0.0}, {"privacyClosedDelay", 6.0}}));
  Seconds(11.0);
  EXPECT_FALSE(PublishingBanner()) << "due 10 s after start, but the privacy screen closed at 6 s";
  Seconds(4.5);
  EXPECT_FALSE(PublishingBanner());
  Seconds(1.0);
  EXPECT_TRUE(PublishingBanner());
}

TEST_F(AdPacingTest, ARatedGameShowsThePlacementsAndContinuesWhenTheyClose) {
  StartPacing(Pacing({{"interstitialMinGap", 0.0}}));
  // With this key set a due interstitial is really shown, whereas without it one is merely
  // processed.
  keys::kRateUsShown.Set(1);
  Initialise();
  int continued = 0;
  AdsUtil::ForceInterstitial([&] { ++continued; });
  // The ad opens after 0.5 s and lasts 2 s, so it is on screen now and gone after the next 2 s.
  Seconds(1.0);
  ASSERT_TRUE(SdkScreen::Get()->IsCovered());
  EXPECT_EQ(SdkScreen::Get()->Current()->name, Ads::kForcedInter);
  EXPECT_EQ(continued, 0) << "the game waits for the interstitial";
  // Counted while the ad is up and back to 0 afterwards, so the reset comes with the close and not
  // with the request. The full 15 s on the timer show the same.
  ads->AddGameBetween();
  Seconds(2.0);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(ads->GamesCount(), 0);
  EXPECT_EQ(ads->CurrentTimer(), 15.0f);

  AdsUtil::ShowFirstInterstitial();  // dealt with by the forced one
  // Leaves about 3 of the 15 s, inside the 5 s window for significant actions.
  Seconds(12.0);
  AdsUtil::TryShowInterstitial([&] { ++continued; });
  Seconds(3.0);
  EXPECT_EQ(continued, 2);
  EXPECT_EQ(Interstitials(), (std::vector<std::string>{"ForcedInter", "SignificantActionInter"}));
}

TEST_F(AdPacingTest, TheFirstInterstitialIsAskedForOnce) {
  StartPacing();
  keys::kRateUsShown.Set(1);
  Initialise();
  AdsUtil::ShowFirstInterstitial();
  // Comes before the first one can open, so the repeat has to be ignored while nothing is on
  // screen yet.
  AdsUtil::ShowFirstInterstitial();
  Seconds(3.0);
  EXPECT_EQ(Interstitials(), (std::vector<std::string>{"FirstInter"}));
  EXPECT_EQ(keys::kFirstLevelInterProcessed.Get(), 1);
}

TEST_F(AdPacingTest, WithoutAdsSettingsTheInterstitialCallsDropTheirContinuation) {
  Install(Pacing());
  int continued = 0;
  AdsUtil::TryShowInterstitial([&] { ++continued; });
  AdsUtil::ForceInterstitial([&] { ++continued; });
  AdsUtil::ShowFirstInterstitial();
  Seconds(3.0);
  EXPECT_EQ(continued, 0);
  EXPECT_TRUE(Interstitials().empty());
}

// The reward is the video's result: given once, after the video, never before.
TEST_F(AdPacingTest, ARewardedVideoReportsItsOutcomeOnceAfterItEnds) {
  struct Row {
    const char* name;
    Json video;                  // the placement's settings
    std::optional<bool> result;  // none: the continuation never runs
  };
  const Row rows[] = {
      {"completes", {{"outcome", "completes"}}, true},
      {"fails", {{"outcome", "fails"}}, false},
      {"closed early", {{"outcome", "closed_early"}}, false},
      {"not ready", {{"ready", false}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Restart();
    Json settings = Pacing();
    // Settings for this one placement; the default placement stays ready.
    settings["rewarded"]["LengthUpgrade"] = row.video;
    StartPacing(settings);
    ads->AddGameBetween();
    // Holds for the "not ready" row too, where just the named placement is unready; that shows up
    // later as a false result.
    ASSERT_TRUE(AdsUtil::isRewardEnable());
    std::vector<bool> results;
    // Starts as true, so a continuation that did not run cannot pass the check at the end.
    bool coveredAtResult = true;
    AdsUtil::ShowReward(
        [&](bool success) {
          results.push_back(success);
          // Taken inside the continuation, to show that the screen was already free when the
          // result arrived.
          coveredAtResult = SdkScreen::Get()->IsCovered();
        },
        "LengthUpgrade");
    EXPECT_TRUE(results.empty()) << "nothing before the video";
    EXPECT_EQ(ads->GamesCount(), 0) << "asking for a video counts as a processed interstitial";
    Seconds(1.0);
    // Conditional because a video that fails or is not ready need not cover the screen.
    if (SdkScreen::Get()->IsCovered()) {
      EXPECT_TRUE(results.empty()) << "nothing while the video plays";
    }
    Seconds(3.0);
    ASSERT_EQ(results.size(), 1u);
    // Needs a result in each row, as dereferencing an empty optional is undefined.
    EXPECT_EQ(results[0], *row.result);
    EXPECT_FALSE(coveredAtResult);
  }
}

TEST_F(AdPacingTest, WithoutARewardedVideoNothingIsShownAndNothingRuns) {
  Json settings = Pacing();
  // "OilUpgrade" has no settings of its own here, so it falls under the default placement.
  settings["rewarded"]["default"]["ready"] = false;
  StartPacing(settings);
  ads->AddGameBetween();
  EXPECT_FALSE(AdsUtil::isRewardEnable());
  int runs = 0;
  AdsUtil::ShowReward([&](bool) { ++runs; }, "OilUpgrade");
  Seconds(4.0);
  // The caller gets neither true nor false, so it must not wait for an answer.
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(SdkScreen::Get()->IsCovered());
  // Unlike a request that goes through, this one leaves the count of games as it was.
  EXPECT_EQ(ads->GamesCount(), 1);
}

}  // namespace
}  // namespace dh
