// Full-screen ads: every ad has its own id and result, the result reaches the
// game once, on the main thread, after the ad closed; rewards only for videos
// watched to the end and never for a caller that is gone; the game is paused
// while an ad covers the screen.

#include <thread>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/sdk/publishing_sdk.h"
#include "platform/sdk/sdk_screen.h"
#include "sdk_fixture.h"

namespace dh::test {
namespace {

// A component that asks for a video and holds the reward it was given.
class Caller : public Component {
 public:
  int rewards = 0;
};

// The thread the test (and so the frame loop) runs on.
std::thread::id mainThread;

// What one result handler saw when it ran.
struct Delivery {
  int calls = 0;
  // The two flags start at the failing values, so a handler that never ran cannot pass the checks
  // on them.
  bool screenWasCovered = true;
  bool onMainThread = false;
  uint64_t frame = 0;
};

// Runs inside the result handler and samples the screen and thread at that moment; the test body
// reads the record later. A result handed over while the ad was still up would leave
// `screenWasCovered` true.
void Saw(Delivery& d) {
  ++d.calls;
  d.screenWasCovered = SdkScreen::Get()->IsCovered();
  d.onMainThread = std::this_thread::get_id() == mainThread;
  d.frame = Time::FrameCount();
}

// Builds a rewarded section in which `dj` adds to or replaces the defaults for "dj_mfzs". With an
// empty `dj` the video loads for 0.5 s and plays for 2.0 s, so it ends 2.5 s after the request;
// the waits in the tests below are chosen around that figure.
Json VideoSettings(const Json& dj) {
  return {
      {"rewarded",
       {{"default", {{"latency", 0.5}, {"duration", 2.0}, {"closeAfter", 1.0}}}, {"dj_mfzs", dj}}}};
}

enum class Sdk { Publishing, Channel };

// Asks for the "dj_mfzs" video through one SDK; the reward goes to `caller`.
AdId AskForVideo(Sdk sdk, Caller* caller, Delivery& delivery, int* code = nullptr) {
  // This SDK reports a plain bool, so `code` stays untouched on this path. Both handlers keep
  // `delivery` by reference, so it has to outlive the request.
  if (sdk == Sdk::Publishing)
    return PublishingSdk::Get()->ShowRewardedVideo(
        [caller, &delivery](bool rewarded) {
          Saw(delivery);
          if (rewarded) ++caller->rewards;
        },
        "dj_mfzs", caller);
  return ChannelSdk::Get()->OpenAd(
      "dj_mfzs",
      [caller, &delivery, code](const ChannelAdResult& result) {
        Saw(delivery);
        if (code) *code = result.code;
        if (result.code == kAdCompleted) ++caller->rewards;
      },
      caller);
}

class AdsTest : public SdkTest {
 protected:
  // The fixture is constructed on the thread that then runs the test body, which makes this the id
  // to compare deliveries with.
  AdsTest() { mainThread = std::this_thread::get_id(); }
  Caller* NewCaller() { return GameObject::Create("caller")->AddComponent<Caller>(); }
};

TEST_F(AdsTest, RewardOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    Json dj;
    int rewards;
    // Compared on the channel path alone, since the publishing SDK gives no code.
    int channelCode;
  };
  // The last case never shows a video, yet the checks below still demand one result for it: a
  // request that cannot be served is answered too.
  const Case cases[] = {
      {{{"outcome", "completes"}}, 1, kAdCompleted},
      {{{"outcome", "fails"}}, 0, kAdFailed},
      {{{"outcome", "closed_early"}}, 0, kAdClosedEarly},
      {{{"ready", false}}, 0, kAdNotReady},
  };
  for (Sdk sdk : {Sdk::Publishing, Sdk::Channel}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.dj.dump() + (sdk == Sdk::Publishing ? " publishing" : " channel"));
      Install(VideoSettings(c.dj));
      Caller* caller = NewCaller();
      Delivery delivery;
      int code = -1;
      // A delivery frame greater than this one proves the result came from a later frame and not
      // from the one that asked.
      const uint64_t askedAt = Time::FrameCount();
      AskForVideo(sdk, caller, delivery, &code);
      EXPECT_EQ(delivery.calls, 0) << "never from inside the request";
      Seconds(5.0);
      EXPECT_EQ(delivery.calls, 1);
      EXPECT_GT(delivery.frame, askedAt);
      EXPECT_FALSE(delivery.screenWasCovered);
      EXPECT_TRUE(delivery.onMainThread);
      EXPECT_EQ(caller->rewards, c.rewards);
      if (sdk == Sdk::Channel) {
        EXPECT_EQ(code, c.channelCode);
      }
      sdks.reset();
    }
  }
}

TEST_F(AdsTest, ResultArrivesOnlyAfterTheAdHasClosed) {
  Install(VideoSettings(Json::object()));
  Caller* caller = NewCaller();
  Delivery delivery;
  const AdId id = AskForVideo(Sdk::Channel, caller, delivery);
  Seconds(0.3);  // still loading: nothing on screen yet
  EXPECT_FALSE(SdkScreen::Get()->IsCovered());
  Seconds(1.0);
  const std::optional<ScreenItem> item = SdkScreen::Get()->Current();
  // Stops the test here if nothing is showing, because the lines below dereference the optional.
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, id);
  EXPECT_EQ(item->kind, ScreenItemKind::RewardedVideo);
  EXPECT_EQ(item->name, "dj_mfzs");
  // 1.3 s have passed, 0.5 of them loading, so 0.8 s of the 2.0 s video are played and 1.2 s
  // remain. The tolerance absorbs the frame steps.
  EXPECT_NEAR(item->remaining, 1.2f, 0.05f);
  EXPECT_EQ(delivery.calls, 0);
  // Takes the clock to 2.8 s, just past the end at 2.5 s.
  Seconds(1.5);
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_EQ(caller->rewards, 1);
  Seconds(10.0);
  EXPECT_EQ(delivery.calls, 1) << "exactly once";
  // The ad's phase can still be asked for by its id long after the result went out.
  EXPECT_EQ(sdks->Screen().PhaseOf(id), sdk::AdPhase::Delivered);
}

TEST_F(AdsTest, ViewerClosingTheVideoBeforeItsEndForfeitsTheReward) {
  Install(VideoSettings({{"playAgain", true}}));
  Caller* caller = NewCaller();
  Delivery delivery;
  int code = -1;
  AskForVideo(Sdk::Channel, caller, delivery, &code);
  // Half a second into the video, well short of its end.
  Seconds(1.0);
  ASSERT_TRUE(SdkScreen::Get()->IsCovered());
  // Closing uncovers the screen at once, but the result waits for the next frame. Game code that
  // calls this therefore never sees its handler run inside the call.
  SdkScreen::Get()->Close();
  EXPECT_FALSE(SdkScreen::Get()->IsCovered());
  EXPECT_EQ(delivery.calls, 0) << "delivered from the frame loop";
  Frames(1);
  EXPECT_EQ(delivery.calls, 1);
  EXPECT_EQ(code, kAdClosedEarly);
  EXPECT_EQ(caller->rewards, 0);

  // The play-again flag comes with a success only.
  bool playAgain = false;
  ChannelSdk::Get()->OpenAd("dj_mfzs", [&](const ChannelAdResult& r) { playAgain = r.playAgain; });
  Seconds(5.0);
  EXPECT_TRUE(playAgain);
}

// Destroys its object's parent in the first frame update at or after `at`
// seconds of real time: before the SDK's frame work of that same frame.
class DestroyParentAt : public Component {
 public:
  // Measured in real time because the time scale is 0 while an ad covers the screen; a moment in
  // game time would not be reached until the ad is over.
  double at = 0.0;
  void Update() override {
    // The pending check keeps a repeated Update from destroying the same parent again.
    if (Time::RealtimeSinceStartupPrecise() >= at && !GetGameObject()->Parent()->IsDestroyPending())
      GameObject::Destroy(GetGameObject()->Parent());
  }
};

TEST_F(AdsTest, ResultIsDroppedWhenItsCallerIsGone) {
  // An empty scene, registered so that the scene change below has somewhere to go.
  SceneManager::Register("Level", [] {});
  // The video ends 2.5 s after the request.
  struct Case {
    const char* how;
    // Called right after the request. The first two cases let 1 s pass and then act, with the ad
    // on screen; the third merely attaches a component that acts during the wait that follows.
    std::function<void(Caller*)> destroy;
  };
  const Case cases[] = {
      {"caller destroyed while the ad shows",
       [this](Caller* c) {
         Seconds(1.0);
         GameObject::Destroy(c->GetGameObject());
       }},
      {"scene changed while the ad shows",
       [this](Caller*) {
         Seconds(1.0);
         SceneManager::LoadScene("Level");
       }},
      {"parent destroyed in the frame the ad ends",
       [](Caller* c) {
         // 2.5 s is 0.5 s of loading plus 2.0 s of video, so the parent goes in the very frame the
         // ad finishes. The caller itself is not destroyed directly here; the result must be
         // dropped because of its parent.
         c->GetGameObject()->AddComponent<DestroyParentAt>()->at =
             Time::RealtimeSinceStartupPrecise() + 2.5;
       }},
  };
  for (Sdk sdk : {Sdk::Publishing, Sdk::Channel}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.how);
      Install(VideoSettings(Json::object()));
      GameObject* screen = GameObject::Create("screen");
      Caller* caller = GameObject::Create("caller", screen)->AddComponent<Caller>();
      // Counts every call of the handler, rewarded or not, so a call that merely withheld the
      // reward would fail as well.
      int calls = 0;
      if (sdk == Sdk::Publishing)
        PublishingSdk::Get()->ShowRewardedVideo([&](bool) { ++calls; }, "dj_mfzs", caller);
      else
        ChannelSdk::Get()->OpenAd(
            "dj_mfzs", [&](const ChannelAdResult&) { ++calls; }, caller);
      c.destroy(caller);
      // Reaches beyond the ad's end in all three cases, counted from the request: 4 s for the
      // first two, 3 s for the last.
      Seconds(3.0);
      EXPECT_EQ(calls, 0);
      // Losing the caller drops the result but must not leave the ad covering the screen.
      EXPECT_FALSE(SdkScreen::Get()->IsCovered());
      sdks.reset();
    }
  }
}

TEST_F(AdsTest, EachAdHasItsOwnIdAndOneFullScreenAdShowsAtATime) {
  Install(VideoSettings(Json::object()));
  Caller* first = NewCaller();
  Caller* second = NewCaller();
  Delivery a, b;
  int codeB = -1;
  const AdId idA = AskForVideo(Sdk::Channel, first, a);
  // Asked in the same frame as the first, which is still loading and covers nothing yet. A pending
  // ad already blocks others, and the refused request still gets its own id.
  const AdId idB = AskForVideo(Sdk::Channel, second, b, &codeB);
  EXPECT_NE(idA, idB);
  bool interstitialDone = false;
  PublishingSdk::Get()->ShowInterstitial([&] { interstitialDone = true; }, true, "ForcedInter");
  Frames(1);
  EXPECT_EQ(b.calls, 1) << "refused at once";
  EXPECT_EQ(codeB, kAdBusy);
  EXPECT_TRUE(interstitialDone) << "the game's way on runs even when nothing showed";
  // The first ad runs to its end undisturbed by the two refused requests.
  Seconds(5.0);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(first->rewards, 1);
  EXPECT_EQ(second->rewards, 0);
}

// The completion carries no outcome, so the game cannot tell success from failure; it must come
// exactly once for each plan or the game's flow would stall or advance twice.
TEST_F(AdsTest, InterstitialCompletionRunsOnceWhateverHappens) {
  for (const char* plan : {"completes", "fails", "closed_early"}) {
    SCOPED_TRACE(plan);
    Install({{"interstitial", {{"default", {{"outcome", plan}}}}}});
    int completions = 0;
    PublishingSdk::Get()->ShowInterstitial([&] { ++completions; }, false, "FirstInter");
    EXPECT_EQ(completions, 0);
    Seconds(10.0);
    EXPECT_EQ(completions, 1);
    sdks.reset();
  }
}

TEST_F(AdsTest, GameAndSoundArePausedWhileAnAdCoversTheScreen) {
  sdk::StandInOptions options = Options(VideoSettings(Json::object()));
  std::vector<bool> soundPaused;
  options.pauseSound = [&](bool paused) { soundPaused.push_back(paused); };
  sdks = sdk::InstallStandIns(*engine, options);
  // A scale other than 1 shows that the earlier value is restored after the ad, not simply reset
  // to normal speed.
  Time::SetTimeScale(0.5f);
  std::vector<bool> cover;
  Connection watch = SdkScreen::Get()->CoverChanged().Connect([&](bool c) { cover.push_back(c); });

  ChannelSdk::Get()->OpenAd("dj_mfzs");
  Seconds(1.0);
  ASSERT_TRUE(SdkScreen::Get()->IsCovered());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  const double gameTime = Time::GameTime();
  Seconds(1.0);
  // Exact comparison is right for these doubles: at scale 0 nothing may be added, not even a
  // rounding error.
  EXPECT_EQ(Time::GameTime(), gameTime) << "game time stands still under the ad";
  Seconds(1.0);
  EXPECT_FALSE(SdkScreen::Get()->IsCovered());
  EXPECT_EQ(Time::TimeScale(), 0.5f);
  // Comparing whole lists checks order and count together: one pause, then one resume, with no
  // repeats in between.
  EXPECT_EQ(soundPaused, (std::vector<bool>{true, false}));
  EXPECT_EQ(cover, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace dh::test
