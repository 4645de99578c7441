// The channel SDK's back end as the settings describe it: the game
// configuration with its single answer slot, statistics as JSON lines, level
// rules, native ads, pages and the exit dialog; design events of analytics.

#include "platform/engine/game_object.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/sdk/sdk_screen.h"
#include "sdk/json_lines.h"
#include "sdk_fixture.h"

namespace dh::test {
namespace {

// An empty component whose sole use is to own a callback and be destroyed with its object.
class Holder : public Component {};

// Overlaps two requests 0.2 s apart, each with a 0.5 s delay. Setting the second callback replaces
// the first in the slot, and the earlier request must not answer through the new callback, so
// exactly one entry, "second 1", is expected (`to_string` turns true into "1").
TEST_F(SdkTest, GameConfigurationAnswersTheSlotOnceAndOnlyTheLatestRequest) {
  Install({{"gameConfig", {{"delay", 0.5}, {"success", true}}},
           {"serverParams", {{"cp", "25"}, {"hbsh", "1"}, {"wcp", "60"}}}});
  ChannelSdk& channel = *ChannelSdk::Get();
  EXPECT_EQ(channel.GameParam("cp"), "") << "nothing before an answer";

  // Two askers before the first answer: only the second one hears back.
  std::vector<std::string> heard;
  channel.SetGameConfigCallback([&](bool ok) { heard.push_back("first " + std::to_string(ok)); });
  channel.RequestGameConfig(1);
  Seconds(0.2);
  channel.SetGameConfigCallback([&](bool ok) {
    heard.push_back("second " + std::to_string(ok));
    // The parameters must already be readable while the callback runs, since this is where a game
    // would pick them up.
    EXPECT_EQ(ChannelSdk::Get()->GameParam("cp"), "25");
  });
  channel.RequestGameConfig(1);
  EXPECT_TRUE(heard.empty()) << "never from inside the request";
  Seconds(3.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"second 1"}));
  EXPECT_EQ(channel.GameParam("hbsh"), "1");
  EXPECT_EQ(channel.GameParam("wcp"), "60");
  EXPECT_EQ(channel.GameParam("absent"), "");

  // An owner destroyed before the answer: the answer is dropped.
  GameObject* panel = GameObject::Create("panel");
  int late = 0;
  // Passing a component as owner ties the callback to the life of its object.
  channel.SetGameConfigCallback([&](bool) { ++late; }, panel->AddComponent<Holder>());
  channel.RequestGameConfig(1);
  // Destroyed at once, well before the answer falls due at 0.5 s.
  GameObject::Destroy(panel);
  Seconds(1.0);
  EXPECT_EQ(late, 0);
}

TEST_F(SdkTest, FailedGameConfigurationAnswersFalseAndHasNoParameters) {
  Install({{"gameConfig", {{"success", false}}}});
  std::vector<bool> answers;
  ChannelSdk::Get()->SetGameConfigCallback([&](bool ok) { answers.push_back(ok); });
  ChannelSdk::Get()->RequestGameConfig(1);
  Seconds(2.0);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(ChannelSdk::Get()->GameParam("cp"), "");

  // Recovery by a setting while running: the next request succeeds.
  EXPECT_EQ(sdks->Set("gameConfig.success", "true"), "");
  // No callback is set again: the one registered above stays in the slot after answering and hears
  // this second answer too.
  ChannelSdk::Get()->RequestGameConfig(1);
  Seconds(2.0);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  // This test installs no server parameters of its own, so the expected value is taken from the
  // effective settings and not written out.
  EXPECT_EQ(ChannelSdk::Get()->GameParam("cp"), sdks->Settings().serverParams.at("cp"));
}

TEST_F(SdkTest, EventsAreKeptInOrderAndAppendedAsJsonLines) {
  Install();
  ChannelSdk& channel = *ChannelSdk::Get();
  AnalyticsSdk& analytics = *AnalyticsSdk::Get();
  // Called first, yet it comes second in the dump below: the event enters the journal when
  // Initialise releases it, after "self_ingame" was sent.
  analytics.DesignEvent("Exception");  // before Initialise: waits
  channel.SendCustomEvent("self_ingame", {{"level", "3"}, {"time", "12.5"}, {"iol", "2"}});
  analytics.Initialise();
  channel.SendCustomEvent("app_home_show");
  channel.SendLevelFinished("3", "");

  const std::vector<Json> statistics = ReadLines("statistics.jsonl");
  // Two custom events and one level result; the design event goes to a file of its own.
  ASSERT_EQ(statistics.size(), 3u);
  EXPECT_EQ(statistics[0]["event"], "self_ingame");
  EXPECT_EQ(statistics[0]["payload"], (Json{{"level", "3"}, {"time", "12.5"}, {"iol", "2"}}));
  // An event sent without a payload is written with an empty object, so a reader finds the key on
  // each custom event.
  EXPECT_EQ(statistics[1]["payload"], Json::object());
  EXPECT_EQ(statistics[2]["kind"], "level_finished");
  EXPECT_EQ(statistics[2]["level"], "3");
  EXPECT_TRUE(statistics[0].contains("at"));
  const std::vector<Json> design = ReadLines("design_events.jsonl");
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0]["event"], "Exception");

  // The dump keeps the payload's key order and the order of sending.
  const std::string dump = sdks->DumpEvents();
  // Searches the raw text because the order of keys is what matters here, and parsing could hide
  // it.
  EXPECT_NE(dump.find(R"("payload":{"level":"3","time":"12.5","iol":"2"})"), std::string::npos)
      << dump;
  std::vector<std::string> events;
  std::istringstream lines(dump);
  // A level result has no "event" key, so its level stands in for it; that is where the final "3"
  // in the expected list comes from.
  for (std::string line; std::getline(lines, line);)
    events.push_back(Json::parse(line).value("event", Json::parse(line).value("level", "")));
  EXPECT_EQ(events, (std::vector<std::string>{"self_ingame", "Exception", "app_home_show", "3"}));

  // Earlier lines of the file survive a new run.
  sdks.reset();
  Install();
  ChannelSdk::Get()->SendCustomEvent("self_start", {{"level", "0"}, {"start", "1"}});
  // The three lines of the first run plus this one: a new installation appends to the file and
  // does not truncate it.
  EXPECT_EQ(ReadLines("statistics.jsonl").size(), 4u);
}

// Writes 50 events into a journal of 5 and a file limited to 300 bytes. The events alone take 10 ×
// 15 + 40 × 16 = 790 bytes with their newlines, more than the file and its ".1" companion may hold
// together, so old lines have to be discarded.
TEST_F(SdkTest, TheEventJournalAndItsFileStayWithinTheirLimits) {
  const auto path = profile / "events.jsonl";
  sdk::JsonLinesFile file(path.string(), 300);
  sdk::EventJournal journal(5);
  for (int i = 0; i < 50; ++i)
    journal.Add({{"event", std::string("e").append(std::to_string(i))}}, file);
  ASSERT_EQ(journal.Lines().size(), 5u);
  // 50 events numbered from 0 with room for 5 leave e45 to e49: the oldest are dropped first.
  EXPECT_EQ(journal.Lines().front()["event"], "e45");
  EXPECT_EQ(journal.Lines().back()["event"], "e49");
  EXPECT_LE(std::filesystem::file_size(path), 300u);
  // `file_size` throws when the file is absent, so this line also proves that the full file was
  // rolled over to ".1".
  EXPECT_LE(std::filesystem::file_size(path.string() + ".1"), 300u);
  EXPECT_EQ(ReadLines("events.jsonl").back()["event"], "e49");
}

TEST_F(SdkTest, PositionRulesComeFromTheSettings) {
  Install({{"interstitial",
            {{"level_win", {{"minLevel", 2}, {"levelStep", 3}}},
             {"exit_game", {{"minLevel", 0}, {"levelStep", 1}}}}},
           {"rewarded", {{"shop_mfzs", {{"ready", false}}}}}});
  const ChannelSdk& channel = *ChannelSdk::Get();
  struct Case {
    const char* position;
    int level;
    bool allowed;
  };
  // For "level_win" levels count from minLevel in steps of levelStep: 1 is too low, 2 is the
  // start, 3 is one past it and 5 is 2 + 3. A position without settings is refused at any level
  // tried.
  for (const Case& c :
       {Case{"level_win", 1, false}, Case{"level_win", 2, true}, Case{"level_win", 3, false},
        Case{"level_win", 5, true}, Case{"exit_game", 0, true}, Case{"unknown_pos", 9, false}})
    EXPECT_EQ(channel.MayOpenAdAtLevel(c.position, c.level), c.allowed)
        << c.position << " at " << c.level;
  // This position is not among the overrides above, so its readiness comes from the built-in
  // settings.
  EXPECT_TRUE(channel.IsAdReady("dj_mfzs"));
  EXPECT_FALSE(channel.IsAdReady("shop_mfzs"));
  EXPECT_FALSE(channel.IsAdReady("unknown_pos"));
  EXPECT_EQ(channel.CustomSwitch("vlogo"), "1");
  EXPECT_FALSE(channel.ConfigValue("Email").empty());

  int code = -1;
  ChannelSdk::Get()->OpenAd("unknown_pos", [&](const ChannelAdResult& r) { code = r.code; });
  // One frame is enough, as there is nothing to load; an unknown position still gets an answer
  // instead of silence.
  Frames(1);
  EXPECT_EQ(code, kAdUnknownPosition);
}

TEST_F(SdkTest, NativeAdsAndBannerArePlacedNowOrWhenReady) {
  Install({{"native", {{"load_msg", {{"ready", false}}}, {"mini_video", {{"latency", 1.0}}}}}});
  ChannelSdk& channel = *ChannelSdk::Get();
  const ScreenRect menu{10, 20, 300, 200};
  channel.OpenNativeAd({0, 1000, 720, 280}, "load_msg");  // nothing loaded: never drawn
  channel.OpenNativeAdWhenReady(menu, "mini_video");      // drawn once loaded
  channel.OpenAd("banner");
  // At 0.6 s the banner is up while "mini_video", with its latency of 1.0 s, is still loading; the
  // next wait brings the clock to 1.2 s.
  Seconds(0.6);
  std::vector<PlacedAd> placed = SdkScreen::Get()->Placed();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].name, "banner");
  Seconds(0.6);
  // `placed` is a copy, so it has to be fetched again to see the change.
  placed = SdkScreen::Get()->Placed();
  ASSERT_EQ(placed.size(), 2u);
  // Second in the list although it was requested before the banner: the order is that of
  // placement.
  EXPECT_EQ(placed[1].name, "mini_video");
  EXPECT_EQ(placed[1].rect.width, menu.width);
  EXPECT_FALSE(SdkScreen::Get()->IsCovered()) << "placed ads never cover the screen";

  channel.CloseAd("mini_video");
  channel.CloseAd("banner");
  channel.CloseAd("banner");  // harmless when closed
  EXPECT_TRUE(SdkScreen::Get()->Placed().empty());
}

TEST_F(SdkTest, PagesCoverTheScreenUntilClosedAndTheExitDialogQuitsOnConfirm) {
  // With the answer "wait" the dialog stays up until the test closes or confirms it.
  Install({{"exitDialog", {{"supported", true}, {"answer", "wait"}}}});
  ChannelSdk& channel = *ChannelSdk::Get();
  channel.OpenPrivacyPolicy();
  // Far longer than any ad here lasts, to show that a page does not close by itself.
  Seconds(30.0);
  std::optional<ScreenItem> page = SdkScreen::Get()->Current();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->kind, ScreenItemKind::Page);
  EXPECT_EQ(page->address, sdks->Settings().pages.privacyPolicy);
  SdkScreen::Get()->Close();
  EXPECT_FALSE(SdkScreen::Get()->IsCovered());

  ASSERT_TRUE(channel.SupportsExitDialog());
  channel.OpenExitDialog();
  Frames(1);
  ASSERT_TRUE(SdkScreen::Get()->Current());
  SdkScreen::Get()->Close();  // dismissed: the game goes on
  Frames(2);
  EXPECT_FALSE(engine->QuitRequested());
  // Opened again after a dismissal, which shows that dismissing leaves the dialog usable.
  channel.OpenExitDialog();
  Frames(1);
  SdkScreen::Get()->Confirm();
  Frames(2);
  // Confirming sets a request that the engine reports; the test itself keeps running.
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace dh::test
