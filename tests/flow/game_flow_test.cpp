// The game controller, its level outcomes and the menu, in the assembled
// "GamePlay" scene with scriptable SDKs.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "content/boosters_part.h"
#include "content/content.h"
#include "content/flow_part.h"
#include "content/startup_part.h"
#include "economy/upgrade.h"
#include "flow/exit_panel_script.h"
#include "flow/game_manager.h"
#include "flow/lost_fuel_screen.h"
#include "flow/menu_view.h"
#include "gameplay/bonus/bonus_fx.h"
#include "gameplay/bonus/bonus_level_manager.h"
#include "gameplay/boosters/booster.h"
#include "gameplay/boosters/booster_spawn.h"
#include "gameplay/boosters/excavator_booster_controller.h"
#include "gameplay/boosters/missile_launcher.h"
#include "gameplay/excavator/head.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sell.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/localization/localization.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "kernel/text_extension.h"
#include "kernel/wallet.h"
#include "monetisation/ads.h"
#include "monetisation/dnqx_manager.h"
#include "monetisation/hongbao/hongbao_ctrl.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_areas.h"
#include "support/fake_sdks.h"
#include "support/player_test.h"

namespace dh {
namespace {

namespace paths = content::paths;
using test::FakeChannelSdk;
using test::FakePublishingSdk;
using State = GameManager::GameState;

int Int(const std::string& key) { return KeyValueStore::GetInt(key, 0); }
int Count(const std::vector<std::string>& words, const std::string& word) {
  return static_cast<int>(std::count(words.begin(), words.end(), word));
}

class GameFlowTest : public test::PlayerTest {
 protected:
  GameFlowTest() {
    UseShippedAssets();
    Localization::Start("ZH-CN");  // the edition's language: the texts checked below
    channel.channel = "vivo";
    content::RegisterContent();
    HongbaoCtrl::isEnable = false;
  }
  ~GameFlowTest() override { Localization::Reset(); }

  // Loads the game scene as a returning player (the first launch is done).
  void LoadGame(bool firstLaunch = false) {
    if (!firstLaunch) KeyValueStore::SetInt(keys::kFirst.Name(), 1);
    SceneManager::LoadScene(content::kGameScene);
    Frames(2);
    manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  // A run from the menu, once the loading overlay has cleared (its end
  // announces the menu and brings the home-screen ads).
  void StartRun() {
    LoadGame();
    while (Shown(content::paths::kLoadingPanel)) Frames(1);
    Tap(paths::kPlay);
    ASSERT_EQ(manager->gameState, State::GameStart);
  }
  void Tap(const char* path) {
    const TapResult result = Ui::TapPath(path);
    ASSERT_TRUE(result.Ok()) << path << ": " << result.Detail;
    Frames(1);
  }
  static bool Shown(const char* path) {
    GameObject* object = Ui::FindPath(path);
    return object && object->ActiveInHierarchy();
  }
  static std::string TextOf(const char* path) {
    GameObject* object = Ui::FindPath(path);
    Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  LostFuelScreen* Lost() const { return manager->GetComponent<LostFuelScreen>(); }
  Progress* Bar() const { return manager->GetComponent<Progress>(); }
  FakeChannelSdk channel;
  FakePublishingSdk publishing;
  GameManager* manager = nullptr;
};

// --- Start of the controller and of runs ---

TEST_F(GameFlowTest, FirstLaunchStartsARunAFifthOfASecondAfterTheSceneStarts) {
  LoadGame(/*firstLaunch=*/true);
  EXPECT_FALSE(Shown(paths::kMenu));
  EXPECT_EQ(manager->gameState, State::GameMain);
  Seconds(0.15);
  EXPECT_EQ(manager->gameState, State::GameMain);
  EXPECT_EQ(Int(keys::kFirst.Name()), 0);
  Seconds(0.1);
  EXPECT_EQ(manager->gameState, State::GameStart);
  EXPECT_EQ(Int(keys::kFirst.Name()), 1);
  EXPECT_EQ(Int(keys::kStartTimeCount.Name()), 1);
  EXPECT_TRUE(Shown(paths::kGame));
  EXPECT_FALSE(Shown(paths::kMenu));
  const auto starts = channel.EventsNamed("self_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].payload, (StatPayload{{"level", "0"}, {"start", "1"}}));
}

TEST_F(GameFlowTest, ReturningPlayerWaitsInTheMenu) {
  KeyValueStore::SetInt(keys::kLevel.Name(), 3);
  LoadGame();
  Seconds(1.0);
  EXPECT_TRUE(Shown(paths::kMenu));
  EXPECT_FALSE(Shown(paths::kGame));
  EXPECT_EQ(manager->gameState, State::GameMain);
  EXPECT_TRUE(channel.EventsNamed("self_start").empty());
  Tap(paths::kPlay);
  EXPECT_EQ(channel.EventsNamed("self_start").at(0).payload,
            (StatPayload{{"level", "3"}, {"start", "1"}}));
  EXPECT_EQ(manager->_joy->AnchoredPosition().x, 0.0f);
}

TEST_F(GameFlowTest, AdFreeChannelAddsMoneyAtEveryLoadOfTheScene) {
  channel.channel = "sucai";
  LoadGame();
  EXPECT_EQ(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 99999.0f);
  manager->GetNextLevel();
  Frames(2);
  EXPECT_EQ(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 199998.0f);
  EXPECT_EQ(Int(keys::kLevel.Name()), 1);
}

TEST_F(GameFlowTest, LevelStepButtonsKeepTheCounterWithinTheSixteenLevels) {
  struct Case {
    int level;
    bool next;
    int expected;
  };
  for (const Case c :
       {Case{14, true, 15}, Case{15, true, 15}, Case{1, false, 0}, Case{0, false, 0}}) {
    KeyValueStore::SetInt(keys::kLevel.Name(), c.level);
    LoadGame();
    c.next ? manager->GetNextLevel() : manager->GetLastLevel();
    EXPECT_EQ(Int(keys::kLevel.Name()), c.expected) << c.level << (c.next ? " next" : " last");
  }
}

TEST_F(GameFlowTest, TheServersAddFuelPeriodReplacesTheRepeatingOffer) {
  StartRun();
  EXPECT_EQ(manager->addOilTime, 40);
  EXPECT_EQ(channel.configRequests, 2) << "the red envelopes' at scene start, then the run's";
  channel.params["cp"] = "25";
  channel.AnswerConfig();
  EXPECT_EQ(manager->addOilTime, 25);
  EXPECT_TRUE(manager->IsInvoking("ShowAddOil"));
  channel.params["cp"] = "soon";
  channel.AnswerConfig();  // no request pending: nothing arrives
  EXPECT_EQ(manager->addOilTime, 25);
}

TEST_F(GameFlowTest, AddFuelOfferWaitsForAPartlyUsedGaugeAndNoSettingsPanel) {
  StartRun();
  Oil* oil = manager->currentOilUI.Get();
  if (!oil) {
    oil = GameObject::Create("Oil")->AddComponent<Oil>();
    Frames(1);
    manager->currentOilUI = oil;
  }
  oil->StopAllCoroutines();  // the test sets the content itself
  oil->MaxOil = 60.0f;
  GameObject* settings = manager->_setting.Get();
  struct Period {
    float fuel;
    bool settingsOpen;
    bool offered;
  };
  // One period of 40 s each: full, empty, settings open, then partly used.
  for (const Period p : {Period{60.0f, false, false}, Period{0.0f, false, false},
                         Period{30.0f, true, false}, Period{30.0f, false, true}}) {
    oil->CurrentOilValue = p.fuel;
    settings->SetActive(p.settingsOpen);
    Seconds(40.0);
    EXPECT_EQ(Shown(paths::kAddOil), p.offered) << p.fuel << (p.settingsOpen ? " settings" : "");
  }
  EXPECT_FALSE(manager->IsInvoking("ShowAddOil"));  // shown once, then it waits
  Seconds(1.6);                                     // its close button comes after 1.5 s
  Tap("GameCanvas/AddOil/Card/Close");              // the panel re-arms the offer
  EXPECT_FALSE(Shown(paths::kAddOil));
  EXPECT_TRUE(manager->IsInvoking("ShowAddOil"));
  Seconds(39.0);
  EXPECT_FALSE(Shown(paths::kAddOil));
  Seconds(1.5);
  EXPECT_TRUE(Shown(paths::kAddOil));
}

// An add-fuel offer left open when the run ends goes with it: the refill or
// level-complete screen shows alone, and a refilled run gets its offers again.
TEST_F(GameFlowTest, AnOpenAddFuelOfferGoesWhenAnEndOfRunScreenOpens) {
  struct Case {
    const char* ending;
    const char* screen;
  };
  for (const Case c : {Case{"fuel lost", paths::kRefill}, Case{"level complete", paths::kFinish}}) {
    SCOPED_TRACE(c.ending);
    StartRun();
    Oil* oil = manager->currentOilUI.Get();
    ASSERT_NE(oil, nullptr);
    oil->CurrentOilValue = oil->MaxOil * 0.5f;
    manager->ShowAddOil();
    ASSERT_TRUE(Shown(paths::kAddOil));
    if (std::string(c.ending) == "fuel lost")
      Lost()->FuelLost();
    else
      manager->FinishLevel();
    Frames(1);
    EXPECT_TRUE(Shown(c.screen));
    EXPECT_FALSE(Shown(paths::kAddOil)) << "stacked over the end of the run";
  }
  channel.ready = {"dj_mfzs"};
  StartRun();
  manager->currentOilUI->CurrentOilValue = manager->currentOilUI->MaxOil * 0.5f;
  manager->ShowAddOil();
  Lost()->FuelLost();
  Tap(paths::kFillTank);
  channel.FinishVideos();
  EXPECT_TRUE(Shown(paths::kGame));
  EXPECT_TRUE(manager->IsInvoking("ShowAddOil")) << "the refilled run offers fuel again";
}

class AddOilPeriod : public test::EngineTest {};

TEST_F(AddOilPeriod, ServerTextIsWholeSecondsElseFortyWithAWarning) {
  struct Case {
    const char* text;
    int seconds;
    bool warned;  // an empty value is "not set" and passes quietly
  };
  const Case cases[] = {
      {"25", 25, false}, {" 90 ", 90, false}, {"+12", 12, false},
      {"", 40, false},   {"0", 40, true},     {"-5", 40, true},
      {"abc", 40, true}, {"7.5", 40, true},   {"99999999999", 40, true},
  };
  for (const Case& c : cases) {
    warnings.clear();
    EXPECT_EQ(GameManager::ParseAddOilPeriod(c.text), c.seconds) << '"' << c.text << '"';
    EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << '"' << c.text << '"';
  }
}

TEST_F(GameFlowTest, ShopCanvasMayShowAfterTheThirdReturnOutsideTheOnboarding) {
  LoadGame();
  struct Case {
    int returns;
    bool shops;
    bool onboarding;
    bool mayShow;
  };
  for (const Case c : {Case{2, true, false, false}, Case{3, true, false, true},
                       Case{3, false, false, false}, Case{5, true, true, false}}) {
    GameManager::SetReturnCount(c.returns);
    RemoteConfig::ShopConfig.SkinShop = RemoteConfig::ShopConfig.UpgradeShop = c.shops;
    RemoteConfig::OnboardingConfig.IsEnabled = c.onboarding;
    EXPECT_EQ(GameManager::ShopCanvasMayShow(), c.mayShow)
        << c.returns << " returns, shops " << c.shops << ", onboarding " << c.onboarding;
  }
}

TEST_F(GameFlowTest, TrySkinOfferIsDueAtTheFourthStartOrOnTheFirstOpenTryLevels) {
  EXPECT_FALSE(GameManager::SkinTrialDueAtStart(5, 3));
  EXPECT_TRUE(GameManager::SkinTrialDueAtStart(5, 4));
  EXPECT_FALSE(GameManager::SkinTrialDueAtStart(5, 5));
  KeyValueStore::SetInt(keys::kFirstOpenTry.Name(), 2);  // levels 5, 8, 11... (level % 3 == 2)
  EXPECT_TRUE(GameManager::SkinTrialDueAtStart(5, 9));
  EXPECT_TRUE(GameManager::SkinTrialDueAtStart(8, 9));
  EXPECT_FALSE(GameManager::SkinTrialDueAtStart(6, 9));
  EXPECT_FALSE(GameManager::SkinTrialDueAtStart(2, 9));  // only above level 2
}

// --- Closing a run ---

TEST_F(GameFlowTest, DecliningTheRefillClosesTheRunAndReportsIt) {
  StartRun();
  KeyValueStore::SetInt(keys::kLong.Name(), 2);
  KeyValueStore::SetInt(keys::kOil.Name(), 1);
  KeyValueStore::SetInt(keys::kPower.Name(), 3);
  KeyValueStore::SetString(keys::kUnlockedItem.Name(), "Skin_7");
  int ends = 0;
  const Connection counted = manager->OnGameEnd.Connect([&] { ++ends; });

  Lost()->FuelLost();
  EXPECT_TRUE(Shown(paths::kRefill));
  EXPECT_FALSE(Shown(paths::kGame));
  EXPECT_FALSE(Shown(paths::kNoThanks));
  Seconds(1.55);
  ASSERT_TRUE(Shown(paths::kNoThanks));

  Tap(paths::kNoThanks);
  EXPECT_TRUE(Shown(paths::kSummary));
  EXPECT_FALSE(Shown(paths::kRefill));
  EXPECT_EQ(TextOf("GameCanvas/OutOf/Earned"), "+0");
  Seconds(0.35);
  EXPECT_EQ(ends, 0);
  Seconds(0.1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(manager->gameState, State::GameMain);
  EXPECT_TRUE(Shown(paths::kMenu));
  EXPECT_EQ(Int(keys::kReturnFromGame.Name()), 1);
  EXPECT_EQ(manager->GameCount(), 1);

  const auto reports = channel.EventsNamed("self_ingame");
  ASSERT_EQ(reports.size(), 1u);
  const StatPayload& payload = reports[0].payload;
  std::vector<std::string> order;
  for (const auto& [key, value] : payload) order.push_back(key);
  EXPECT_EQ(order,
            (std::vector<std::string>{"level", "time", "length", "iol", "power", "size", "arm"}));
  EXPECT_EQ(payload[0].second, "0");
  EXPECT_NEAR(std::stof(payload[1].second), 2.0f, 0.1f);  // 1.55 s + 0.4 s
  EXPECT_EQ(payload[2].second, "2");
  EXPECT_EQ(payload[3].second, "1");
  EXPECT_EQ(payload[4].second, "3");
  EXPECT_EQ(payload[5].second, "0");
  EXPECT_EQ(payload[6].second, "Skin_7");

  auto* summary = Ui::FindPath(paths::kSummary)->GetComponent<Animator>();
  Seconds(0.55);
  EXPECT_TRUE(summary->GetBool("canContinue"));
  Seconds(0.9);
  EXPECT_FALSE(Shown(paths::kSummary));
  EXPECT_FALSE(summary->GetBool("canContinue"));
  EXPECT_EQ(channel.EventsNamed("app_home_show").size(), 2u);  // end of loading, return
  // "Skin_7" is no item of the table: it is cleared without a pop-up.
  EXPECT_EQ(KeyValueStore::GetString(keys::kUnlockedItem.Name()), "");
}

// Blocks still rolling into the pit after the tank ran dry are paid: the
// refill screen and the summary after it show the run's earnings as they grow,
// and the summary keeps the last amount once the run is closed.
TEST_F(GameFlowTest, TheClosingScreensShowTheEarningsOfBlocksStillArriving) {
  StartRun();
  Sell* sell = manager->sellPoint.Get();
  ASSERT_NE(sell, nullptr);
  Lost()->FuelLost();
  Frames(1);
  EXPECT_EQ(TextOf("GameCanvas/OutOfOilRv/Earned"), "+0");
  sell->deltaMoney = 28.0f;
  Frames(1);
  EXPECT_EQ(TextOf("GameCanvas/OutOfOilRv/Earned"), "+28");
  Seconds(1.55);
  Tap(paths::kNoThanks);
  EXPECT_EQ(TextOf("GameCanvas/OutOf/Earned"), "+28");
  sell->deltaMoney = 62.5f;
  Frames(1);
  EXPECT_EQ(TextOf("GameCanvas/OutOf/Earned"), "+63");
  Seconds(0.5);  // the run closes and its earnings are reset
  ASSERT_EQ(manager->gameState, State::GameMain);
  EXPECT_EQ(sell->deltaMoney, 0.0f);
  EXPECT_EQ(TextOf("GameCanvas/OutOf/Earned"), "+63");
}

// Who runs where: every point of the run phases, in the controller's order,
// and a forced interstitial that holds the summary until it is done.
TEST_F(GameFlowTest, TheRunPhasesComeInTheControllersOrder) {
  RemoteConfig::ABTestConfig.Boosters = true;
  RemoteConfig::BonusLevelConfig.IsEnabled = true;
  // The scene's own bonus-level manager makes no offer in this run.
  RemoteConfig::BonusLevelConfig.GamesBetweenBonusLevels = 100;
  std::vector<std::string> heard;
  int games = 0;
  Continuation interstitialDone;
  const auto note = [&](const char* what) { return [&heard, what] { heard.push_back(what); }; };
  const auto ask = [&](const char* what, std::function<bool()> answer) {
    return [&heard, what, answer] { return heard.push_back(what), answer(); };
  };
  const Connection connections[] = {
      RunPhases::ShopCanvas.Connect(
          [&](bool shown) { heard.push_back(shown ? "shop+" : "shop-"); }),
      RunPhases::LevelChanged.Connect(note("level changed")),
      RunPhases::RespawnBoosters.Connect(note("boosters")),
      RunPhases::RedEnvelopeCheck.Connect(note("red envelope")),
      RunPhases::BonusLevelActive.Connect(ask("bonus active?", [] { return false; })),
      RunPhases::SkinTrialOffer.Connect(note("skin trial")),
      RunPhases::RefreshUpgradeButtons.Connect(note("upgrade buttons")),
      RunPhases::ReapplySkin.Connect(note("skin")),
      RunPhases::CountGame.Connect(ask("count game", [&] { return ++games >= 2; })),
      RunPhases::TryShowInterstitial.Connect([&](Continuation) { heard.push_back("try"); }),
      RunPhases::ForceInterstitial.Connect([&](Continuation done) {
        heard.push_back("force");
        interstitialDone = std::move(done);
      }),
      RunPhases::BonusLevelOffer.Connect(ask("bonus offer?", [] { return false; })),
  };
  LoadGame();
  // The arm's skin asks too when it is put on.
  EXPECT_EQ(heard, (std::vector<std::string>{"shop-", "level changed", "boosters", "red envelope",
                                             "bonus active?"}));

  heard.clear();
  const Connection starts = manager->OnGameStart.Connect(note("OnGameStart"));
  const Connection ends = manager->OnGameEnd.Connect(note("OnGameEnd"));
  Tap(paths::kPlay);
  EXPECT_EQ(heard, (std::vector<std::string>{"bonus active?", "OnGameStart", "shop-"}));

  heard.clear();
  Lost()->FuelLost();
  Seconds(1.55);
  Tap(paths::kNoThanks);
  Seconds(0.45);  // the closing routine's FinishGame
  EXPECT_EQ(heard, (std::vector<std::string>{"bonus offer?", "count game", "upgrade buttons",
                                             "bonus active?", "skin", "bonus active?", "shop-",
                                             "boosters", "OnGameEnd", "bonus active?"}));

  heard.clear();
  auto* summary = Ui::FindPath(paths::kSummary)->GetComponent<Animator>();
  Seconds(0.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"count game", "force"}))
      << "the second game counted is due a forced interstitial";
  EXPECT_FALSE(summary->GetBool("canContinue")) << "the summary waits for it";
  ASSERT_TRUE(interstitialDone);
  interstitialDone();
  EXPECT_TRUE(summary->GetBool("canContinue"));
  Seconds(0.95);
  EXPECT_FALSE(Shown(paths::kSummary));
}

TEST_F(GameFlowTest, WithoutAVideoTheSummaryClosesTheRunByItself) {
  StartRun();
  publishing.rewardedAvailable = false;
  Lost()->FuelLost();
  EXPECT_TRUE(Shown(paths::kSummary));
  EXPECT_FALSE(Shown(paths::kRefill));
  EXPECT_EQ(TextOf("GameCanvas/OutOf/Earned"), "+0");
  Seconds(0.45);
  EXPECT_EQ(manager->gameState, State::GameStart);
  Seconds(0.1);
  EXPECT_EQ(manager->gameState, State::GameMain);
  EXPECT_TRUE(Shown(paths::kSummary));
  Seconds(0.8);
  EXPECT_TRUE(Shown(paths::kSummary));
  Seconds(0.1);
  EXPECT_FALSE(Shown(paths::kSummary));
  EXPECT_TRUE(Shown(paths::kMenu));
}

TEST_F(GameFlowTest, RefillVideoContinuesTheRunOnlyWhenWatched) {
  StartRun();
  channel.ready = {"dj_mfzs"};
  Lost()->FuelLost();
  EXPECT_TRUE(Shown(paths::kFillTank));
  EXPECT_EQ(channel.opened.back(), "load_msg");

  channel.videoResult = kAdFailed;
  Tap(paths::kFillTank);
  channel.FinishVideos();
  EXPECT_TRUE(Shown(paths::kRefill));

  channel.videoResult = kAdCompleted;
  Tap(paths::kFillTank);
  channel.FinishVideos();
  EXPECT_FALSE(Shown(paths::kRefill));
  EXPECT_TRUE(Shown(paths::kGame));
  EXPECT_EQ(manager->gameState, State::GameStart);
  EXPECT_EQ(channel.closed.back(), "load_msg");
}

// The tank run dry and refilled after the video: the gauge shows the refilled
// tank and no low-fuel mark from the moment the run goes on.
// With a tank unit owned the refill also grows the gauge's scale.
TEST_F(GameFlowTest, TheGaugeShowsTheRefilledTankAsTheRunGoesOn) {
  for (const int tankUnits : {0, 1}) {
    SCOPED_TRACE(tankUnits);
    channel.ready = {"dj_mfzs"};
    StartRun();
    Oil* oil = manager->currentOilUI.Get();
    ASSERT_NE(oil, nullptr);
    if (tankUnits > 0) {
      ASSERT_TRUE(oil->MaxOilUpgrade);
      Wallet::AddItem(*oil->MaxOilUpgrade);
      oil->UpdateValues();
      Seconds(1.1);
    }
    oil->SetOilValue(10.0f);
    Seconds(0.35);
    ASSERT_TRUE(oil->_lowOil->ActiveSelf());
    oil->SetOilValue(0.0f);
    Seconds(0.35);
    ASSERT_TRUE(Shown(paths::kFillTank));
    Tap(paths::kFillTank);
    channel.FinishVideos();
    Frames(1);
    ASSERT_EQ(manager->gameState, State::GameStart);
    EXPECT_GE(oil->OilValue(), 59.0f);
    EXPECT_NEAR(oil->_fillImage->FillAmount(), oil->OilValue() / oil->MaxOil, 1e-4f);
    EXPECT_FALSE(oil->_lowOil->ActiveSelf());
    Seconds(1.1);
    EXPECT_NEAR(oil->_fillImage->FillAmount(), oil->OilValue() / oil->MaxOil, 1e-4f);
  }
}

TEST_F(GameFlowTest, VideoThatIsNotReadyOrFailsIsToldOnTheTipLineAndGrantsNothing) {
  StartRun();
  Lost()->FuelLost();
  GameObject* tip = Ui::FindPath("DNQXManager/TipLane/Tip");
  ASSERT_NE(tip, nullptr);
  manager->FIllTank();  // nothing ready at "dj_mfzs"
  EXPECT_TRUE(tip->ActiveSelf());
  EXPECT_EQ(tip->GetComponent<Text>()->GetText(), "沒有视频广告");
  EXPECT_TRUE(channel.EventsNamed("ad_video_ready").empty());

  channel.ready = {"dj_mfzs"};
  channel.videoResult = kAdClosedEarly;
  manager->FIllTank();
  channel.FinishVideos();
  EXPECT_EQ(tip->GetComponent<Text>()->GetText(), "打开视频失败");
  EXPECT_TRUE(Shown(paths::kRefill));
  Seconds(1.1);
  EXPECT_FALSE(tip->ActiveSelf());  // the tip rises and goes away
}

TEST_F(GameFlowTest, RewardOfAVideoWhoseSceneWasReplacedIsDropped) {
  channel.ready = {"dj_mfzs"};
  StartRun();
  Lost()->FuelLost();
  Tap(paths::kFillTank);
  Ref<GameManager> old(manager);
  manager->GetNextLevel();  // the scene goes away while the video plays
  Frames(2);
  ASSERT_FALSE(old);
  GameManager* fresh = GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  channel.FinishVideos();
  EXPECT_EQ(fresh->gameState, State::GameMain);
  EXPECT_FALSE(Shown(paths::kGame));
}

// The end-of-run interstitial "level_win": on the "oppo" family 1.25 s after
// the refill screen, elsewhere when the run closes.
TEST_F(GameFlowTest, TheEndOfRunInterstitialComesWhereTheChannelWantsIt) {
  KeyValueStore::SetInt(keys::kIsNewUser.Name(), 0);
  struct Row {
    const char* channel;
    bool afterRefillScreen, atRunEnd;
  };
  for (const Row& row : {Row{"oppo", true, false}, Row{"opposd", true, false},
                         Row{"vivo", false, true}, Row{"huawei", false, true}}) {
    SCOPED_TRACE(row.channel);
    channel.channel = row.channel;
    StartRun();
    channel.opened.clear();
    Lost()->FuelLost();
    Seconds(1.2);
    EXPECT_EQ(Count(channel.opened, "level_win"), 0);
    Seconds(0.35);
    EXPECT_EQ(Count(channel.opened, "level_win"), row.afterRefillScreen ? 1 : 0);
    warnings.clear();
    Tap(paths::kNoThanks);
    Seconds(0.45);  // the run closes
    EXPECT_EQ(Count(channel.opened, "level_win"), 1);
    const bool noticed = std::count(warnings.begin(), warnings.end(), "oppo插屏页面打开主动弹出");
    EXPECT_EQ(noticed, row.afterRefillScreen) << "the other form is refused with a notice";
  }
}

// The end of the loading overlay announces the menu and brings the banner and,
// in the idle menu, the home-screen native ad.
TEST_F(GameFlowTest, TheLoadingOverlayEndBringsTheHomeScreenAds) {
  for (const bool firstLaunch : {false, true}) {
    SCOPED_TRACE(firstLaunch ? "first launch" : "returning player");
    store = KeyValueStore::OpenInMemory();  // a fresh profile each time
    KeyValueStore::Install(store.get());
    channel.Reset("vivo");
    LoadGame(firstLaunch);
    EXPECT_TRUE(Shown(content::paths::kLoadingPanel));
    EXPECT_EQ(Count(channel.opened, "banner"), 0);
    EXPECT_TRUE(channel.EventsNamed("app_home_show").empty());
    Seconds(0.5);
    EXPECT_FALSE(Shown(content::paths::kLoadingPanel));
    EXPECT_EQ(Count(channel.opened, "banner"), 1);
    // The first launch's run has started by then: no home-screen ad over it.
    EXPECT_EQ(Count(channel.opened, "mini_video"), firstLaunch ? 0 : 1);
    EXPECT_EQ(channel.EventsNamed("app_home_show").size(), 1u);
  }
}

// Every statistics event the game sends in a run, with its payload's keys in
// the order sent and its values as decimal texts.
TEST_F(GameFlowTest, EveryStatisticsEventCarriesItsPayloadInOrder) {
  KeyValueStore::SetInt(keys::kLevel.Name(), 3);
  KeyValueStore::SetInt(keys::kSize.Name(), 2);
  channel.ready = {"dj_mfzs"};
  StartRun();
  Lost()->FuelLost();
  Tap(paths::kFillTank);
  channel.videoResult = kAdFailed;
  channel.FinishVideos();
  Seconds(1.55);
  Tap(paths::kNoThanks);
  Seconds(2.0);
  using Keys = std::vector<std::string>;
  const std::vector<std::pair<std::string, Keys>> expected = {
      {"app_loading_show", {}},
      {"app_home_show", {}},
      {"self_start", {"level", "start"}},
      {"ad_video_ready", {"ad_pos"}},
      {"self_ingame", {"level", "time", "length", "iol", "power", "size", "arm"}},
      {"app_home_show", {}},
  };
  ASSERT_EQ(channel.events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(channel.events[i].id, expected[i].first);
    Keys keys;
    for (const auto& [key, value] : channel.events[i].payload) keys.push_back(key);
    EXPECT_EQ(keys, expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(channel.events[2].payload, (StatPayload{{"level", "3"}, {"start", "1"}}));
  EXPECT_EQ(channel.events[3].payload, (StatPayload{{"ad_pos", "dj_mfzs"}}));
  const StatPayload& ingame = channel.events[4].payload;
  EXPECT_EQ(ingame[0].second, "3");
  EXPECT_EQ(ingame[1].second, TextExtension::DecimalText(std::stof(ingame[1].second)));
  EXPECT_NEAR(std::stof(ingame[1].second), 1.95f, 0.05f);  // refill screen 1.55 s, closing 0.4 s
  EXPECT_EQ(ingame[5].second, "2");
}

// The pacing lives for the whole process: a new level's scene finds it, counts
// and all, and makes no second one.
TEST_F(GameFlowTest, ThePacingKeepsItsCountsThroughSceneLoads) {
  LoadGame();
  Ref<Ads> pacing = Ads::instance;
  ASSERT_TRUE(pacing);
  pacing->AddGameBetween();
  manager->GetNextLevel();
  Frames(2);
  EXPECT_EQ(Ads::instance.Get(), pacing.Get());
  EXPECT_EQ(pacing->GamesCount(), 1);
  EXPECT_EQ(FindObjectsOfType<Ads>().size(), 1u);
  GameObject::Create(Ads::kObjectName)->AddComponent<Ads>();  // a stray second one goes
  Frames(1);
  EXPECT_EQ(FindObjectsOfType<Ads>().size(), 1u);
  EXPECT_EQ(Ads::instance.Get(), pacing.Get());
}

// With enough games the way back to the menu forces an interstitial, and the
// summary may continue only once it has closed.
TEST_F(GameFlowTest, TheSummaryContinuesWhenTheForcedInterstitialCloses) {
  KeyValueStore::SetInt(keys::kRateUsShown.Name(), 1);
  StartRun();
  ASSERT_NE(Ads::instance.Get(), nullptr);
  Ads::instance->AddGameBetween();  // two games counted earlier
  Ads::instance->AddGameBetween();
  Lost()->FuelLost();
  Seconds(1.55);
  Tap(paths::kNoThanks);
  Seconds(0.95);
  auto* summary = Ui::FindPath(paths::kSummary)->GetComponent<Animator>();
  EXPECT_EQ(publishing.interstitials, (std::vector<std::string>{"ForcedInter"}));
  EXPECT_FALSE(summary->GetBool("canContinue"));
  publishing.FinishInterstitials();
  EXPECT_TRUE(summary->GetBool("canContinue"));
  EXPECT_EQ(Ads::instance->GamesCount(), 0);
}

TEST_F(GameFlowTest, TripleEarningsAreOfferedOnlyBelowSixtyPercent) {
  channel.ready = {"double_mfzs"};
  // 128 countable blocks: every step of the bar is exact.
  for (const auto& [blocks, offered] : {std::pair{76, true}, std::pair{77, false}}) {
    StartRun();
    Bar()->SetMaxCount(138);
    for (int i = 0; i < blocks; ++i) Bar()->KillBlock();
    Lost()->FuelLost();
    EXPECT_EQ(Shown(paths::kTriple), offered) << Bar()->Pr() << "%";
    if (offered) {
      EXPECT_EQ(TextOf("GameCanvas/OutOfOilRv/GetX/Caption"), "获取3X");
    }
  }
}

TEST_F(GameFlowTest, TripleEarningsRewardPaysTwiceMoreAndClosesTheRunThroughEndGame) {
  channel.ready = {"double_mfzs"};
  StartRun();
  Sell* sell = FindObjectOfType<Sell>();
  if (!sell) {
    sell = GameObject::Create("SellPoint")->AddComponent<Sell>();
    Frames(1);
  }
  sell->deltaMoney = 10.2f;  // already credited while digging
  KeyValueStore::SetFloat(keys::kMoney.Name(), 100.0f);
  Lost()->FuelLost();
  EXPECT_EQ(TextOf("GameCanvas/OutOfOilRv/Earned"), "+11");
  Tap(paths::kTriple);
  EXPECT_EQ(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 100.0f);  // not before the video
  channel.FinishVideos();
  EXPECT_EQ(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 122.0f);
  EXPECT_EQ(manager->gameState, State::GameEnd);
  EXPECT_TRUE(Shown(paths::kRefill));
  Seconds(0.25);
  EXPECT_EQ(manager->gameState, State::GameMain);  // FinishGame, then ResetProgress at once
  EXPECT_EQ(channel.EventsNamed("self_ingame").size(), 1u);
  Seconds(0.9);
  EXPECT_FALSE(Shown(paths::kRefill));
  EXPECT_FALSE(Shown(paths::kSummary));
  EXPECT_EQ(channel.opened.back(), "mini_video");  // the home-screen native ad is back
}

TEST_F(GameFlowTest, BonusRunStartsWithoutTheMenuRightAfterItsReturnIsCounted) {
  StartRun();
  MapCreatorEditor* wall = FindObjectOfType<MapCreatorEditor>();
  if (!wall) {
    wall = GameObject::Create("Wall")->AddComponent<MapCreatorEditor>();
    wall->SetEnabled(false);
  }
  // Stands in for the bonus-level manager, which has the regenerated wall
  // built as the bonus wall.
  wall->IsBonusLevel = true;
  const Connection rebuilt = manager->OnGameEnd.Connect([wall] { wall->IsBonusLevel = true; });

  manager->EndGame();
  Seconds(0.25);
  EXPECT_EQ(manager->gameState, State::GameEnd);  // its ResetProgress waits 0.9 s
  EXPECT_EQ(Int(keys::kReturnFromGame.Name()), 0);
  EXPECT_FALSE(Shown(paths::kMenu));
  Seconds(0.9);
  // ResetProgress (scheduled first) ran before the routine's StartGame.
  EXPECT_EQ(Int(keys::kReturnFromGame.Name()), 1);
  EXPECT_EQ(manager->gameState, State::GameStart);
  EXPECT_FALSE(Shown(paths::kMenu));
  EXPECT_TRUE(Shown(paths::kGame));
  EXPECT_TRUE(Shown("GameCanvas/BonusBanner"));
  EXPECT_EQ(channel.EventsNamed("self_start").size(), 2u);
}

// --- Level completion ---

TEST_F(GameFlowTest, CompletingALevelAdvancesItAndReloadsTheSceneTwoSecondsLater) {
  StartRun();
  KeyValueStore::SetInt(keys::kSize.Name(), 2);
  KeyValueStore::SetInt(keys::kLong.Name(), 4);
  Bar()->SetMaxCount(11);  // the first broken block completes it
  Bar()->KillBlock();
  EXPECT_TRUE(manager->finised);
  EXPECT_TRUE(Shown(paths::kFinish));
  EXPECT_EQ(Int(keys::kLevel.Name()), 1);
  EXPECT_EQ(Int(keys::kLevelSecond.Name()), 0);
  for (const keys::IntKey* key : {&keys::kSize, &keys::kPower, &keys::kOil, &keys::kLong})
    EXPECT_EQ(Int(key->Name()), 0) << key->Name();
  EXPECT_EQ(Bar()->Value(), 0.0f);  // the bar never moved

  // Further starts and ends of runs are ignored until the scene is replaced.
  Bar()->KillBlock();
  manager->BackToMenu();
  manager->FinishGame();
  manager->StartGame();
  EXPECT_EQ(Int(keys::kLevel.Name()), 1);
  EXPECT_FALSE(Shown(paths::kSummary));

  Ref<GameManager> old(manager);
  Seconds(1.9);
  EXPECT_TRUE(old);
  Seconds(0.2);
  Frames(6);  // the background load takes a few frames
  EXPECT_FALSE(old);
  GameManager* fresh = GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->finised);
  EXPECT_TRUE(Shown(paths::kMenu));
  EXPECT_TRUE(channel.EventsNamed("self_ingame").empty());
  EXPECT_EQ(Int(keys::kReturnFromGame.Name()), 0);
}

// --- The double-coin buff ---

TEST(DoubleCoinCountdown, TextIsHoursMinutesSeconds) {
  const std::pair<int, const char*> cases[] = {
      {59, "00:00:59"}, {0, "00:00:00"}, {60, "00:01:00"}, {3661, "01:01:01"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(GameManager::CountdownText(seconds), text) << seconds;
}

TEST_F(GameFlowTest, DoubleCoinBuffCountsDownAMinuteAndASecondBuffRestartsIt) {
  channel.ready = {"buff_mfzs"};
  StartRun();
  Tap(paths::kDoubleMoney);
  EXPECT_EQ(manager->cionNum, 1);  // nothing before the video is watched
  channel.FinishVideos();
  EXPECT_EQ(manager->cionNum, 2);
  EXPECT_TRUE(Shown(paths::kCountdown));
  EXPECT_EQ(TextOf(paths::kCountdown), "00:00:60");
  EXPECT_FALSE(manager->doubleMoneyBtn->Interactable());
  Seconds(1.01);
  EXPECT_EQ(TextOf(paths::kCountdown), "00:00:59");
  Seconds(30.0);
  EXPECT_EQ(TextOf(paths::kCountdown), "00:00:29");

  manager->SetTime();
  channel.FinishVideos();
  EXPECT_EQ(TextOf(paths::kCountdown), "00:00:60");
  Seconds(59.0);
  EXPECT_EQ(TextOf(paths::kCountdown), "00:00:01");
  EXPECT_EQ(manager->cionNum, 2);
  Seconds(1.0);
  EXPECT_EQ(manager->cionNum, 1);
  EXPECT_FALSE(Shown(paths::kCountdown));
  EXPECT_TRUE(manager->doubleMoneyBtn->Interactable());
}

TEST_F(GameFlowTest, RunningOutOfFuelEndsTheBuffButItsCountdownGoesOnHidden) {
  channel.ready = {"buff_mfzs"};
  StartRun();
  manager->SetTime();
  channel.FinishVideos();
  Seconds(10.0);
  Lost()->FuelLost();  // the refill screen ends the buff's effect
  EXPECT_EQ(manager->cionNum, 1);
  EXPECT_FALSE(Shown(paths::kCountdown));
  Seconds(5.0);
  EXPECT_EQ(TextOf(paths::kCountdown), "00:00:45");
}

// --- Menu ---

TEST_F(GameFlowTest, StartBoostButtonFollowsVideoAvailabilityAndStartsABoostedRun) {
  RemoteConfig::ABTestConfig.RVStartBoost = true;
  LoadGame();
  EXPECT_FALSE(Shown(paths::kBoost));
  Seconds(0.55);
  EXPECT_TRUE(Shown(paths::kBoost));
  publishing.rewardedAvailable = false;
  Seconds(0.5);
  EXPECT_FALSE(Shown(paths::kBoost));
  publishing.rewardedAvailable = true;
  Seconds(0.5);

  publishing.rewardedResult = false;
  Tap(paths::kBoost);
  publishing.FinishVideos();
  EXPECT_EQ(manager->gameState, State::GameMain);
  publishing.rewardedResult = true;
  Tap(paths::kBoost);
  publishing.FinishVideos();
  EXPECT_EQ(publishing.placements.back(), "Boost_game_Multiplier");
  EXPECT_EQ(manager->gameState, State::GameStart);
  EXPECT_TRUE(manager->BoostLevel);
}

TEST_F(GameFlowTest, WithoutTheSwitchTheStartBoostNeverShows) {
  LoadGame();
  Seconds(2.0);
  EXPECT_FALSE(Shown(paths::kBoost));
}

// --- The back key ---

// Where the channel has no exit dialog the back key opens the game's exit
// panel: the game stands still under the message ad until it is answered;
// a channel with its own dialog gets that instead.
TEST_F(GameFlowTest, TheExitPanelPausesTheGameUntilItIsAnswered) {
  KeyValueStore::SetInt(keys::kIsNewUser.Name(), 0);
  channel.exitDialog = true;
  LoadGame();
  while (Shown(content::paths::kLoadingPanel)) Frames(1);
  InputFeed::KeyPress(Key::Back);
  Frames(2);
  EXPECT_EQ(channel.exitDialogsOpened, 1);
  EXPECT_FALSE(Shown(paths::kExitPanel));

  channel.exitDialog = false;
  channel.opened.clear();
  channel.closed.clear();
  InputFeed::KeyPress(Key::Back);
  Frames(2);
  EXPECT_TRUE(Shown(paths::kExitPanel));
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(channel.opened, (std::vector<std::string>{"exit_game", "load_msg"}));
  EXPECT_EQ(Count(channel.closed, "mini_video"), 1);

  // Cancelling resumes the game and brings the idle menu's native ad back.
  channel.opened.clear();
  Tap("GameCanvas/ExitPanel/bg/cancel");
  EXPECT_FALSE(Shown(paths::kExitPanel));
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Count(channel.closed, "load_msg"), 1);
  EXPECT_EQ(Count(channel.opened, "mini_video"), 1);

  InputFeed::KeyPress(Key::Back);
  Frames(2);
  Tap("GameCanvas/ExitPanel/bg/sure");
  EXPECT_EQ(channel.exits, 1);
}

TEST_F(GameFlowTest, TheExitPanelClosesAnOpenRedEnvelopeWindow) {
  channel.channel = "opposd";
  channel.params["hbsh"] = "1";
  LoadGame();
  channel.AnswerConfig(true);
  Frames(1);
  ASSERT_TRUE(Shown("HongbaoStarterCanvas/HongbaoWin"));
  InputFeed::KeyPress(Key::Back);
  Frames(2);
  EXPECT_TRUE(Shown(paths::kExitPanel));
  EXPECT_FALSE(Shown("HongbaoStarterCanvas/HongbaoWin"));
  Tap("GameCanvas/ExitPanel/bg/cancel");
  EXPECT_EQ(KeyValueStore::GetString(keys::kHongbaoData.Name(), ""), "") << "closed, not claimed";
}

// The menu's and the run's side panels, as a player finds them: each opens
// from its button, acts and closes.
TEST_F(GameFlowTest, TheAddMoneyButtonOpensTheOfferAndItsVideoPaysOnce) {
  StartRun();
  channel.ready.insert("home_mfzs");
  Tap(paths::kAddMoneyButton);
  ASSERT_TRUE(Shown(paths::kAddMoney));
  Tap("GameCanvas/AddMoney/Card/Add");
  channel.FinishVideos();
  Frames(1);
  EXPECT_EQ(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 1000.0f);
  EXPECT_FALSE(Shown(paths::kAddMoney));
  Tap(paths::kAddMoneyButton);
  Tap("GameCanvas/AddMoney/Card/Close");
  EXPECT_FALSE(Shown(paths::kAddMoney));
  EXPECT_EQ(KeyValueStore::GetFloat(keys::kMoney.Name(), 0.0f), 1000.0f);
}

TEST_F(GameFlowTest, TheSettingsButtonOpensTheSettingsAndTheSwitchesAct) {
  LoadGame();
  while (Shown(content::paths::kLoadingPanel)) Frames(1);
  Tap("GameCanvas/Menu/SettingsButton");
  ASSERT_TRUE(Shown(paths::kSettings));
  EXPECT_TRUE(Shown("GameCanvas/Settings/Card/Services/FK")) << "vivo's feedback button";
  Tap("GameCanvas/Settings/Card/Services/FK");
  EXPECT_TRUE(Shown("GameCanvas/Settings/FKPanel"));
  Tap("GameCanvas/Settings/FKPanel/Card/Close");
  Tap("GameCanvas/Settings/Card/Sound");
  Tap("GameCanvas/Settings/Card/Haptic");
  EXPECT_EQ(Int(keys::kSound.Name()), 0);
  EXPECT_EQ(Int(keys::kHaptic.Name()), 0);
  Tap("GameCanvas/Settings/Card/Close");
  EXPECT_FALSE(Shown(paths::kSettings));
}

TEST_F(GameFlowTest, TheFirstTryASkinOfferAtTheFourthRunIsFree) {
  channel.ready.insert("fast_mfzs");
  KeyValueStore::SetInt(keys::kStartTimeCount.Name(), 3);
  StartRun();
  ASSERT_TRUE(Shown(paths::kWeaponTry)) << "the fourth run ever started";
  EXPECT_TRUE(Shown("GameCanvas/WeaponTry/Card/Skin")) << "the offered skin's picture";
  EXPECT_FALSE(Shown("GameCanvas/WeaponTry/Card/Close"));
  EXPECT_FALSE(Shown("GameCanvas/WeaponTry/Card/Try/VideoIcon"));
  Tap("GameCanvas/WeaponTry/Card/Try");
  EXPECT_FALSE(Shown(paths::kWeaponTry));
  EXPECT_TRUE(channel.opened.empty() || std::find(channel.opened.begin(), channel.opened.end(),
                                                  "fast_mfzs") == channel.opened.end());
}

// Every button of every screen and side panel is on the screen and clear of
// the ads along the bottom edge (the banner under the menu and the run, the
// message ad that shows with the end-of-run screens and panels), and the
// menu's are clear of the idle menu's native ad, on a phone, a tall phone and
// a tablet.
TEST_F(GameFlowTest, EveryScreensButtonsStayOnScreenAndClearOfTheAds) {
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
  };
  for (const glm::ivec2 size :
       {glm::ivec2(720, 1280), glm::ivec2(1080, 2340), glm::ivec2(768, 1024)}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    Device::SetScreenSize(size);
    LoadGame();
    const DNQXManager* bridge = DNQXManager::instance.Get();
    ASSERT_NE(bridge, nullptr);
    const Rect messageAd = bridge->m_bottomHT->ScreenRect();
    const Rect nativeAd = bridge->m_mainHT->ScreenRect();
    // The banner strip is the lower part of the message ad's place.
    const float unit = messageAd.Height() / ad_areas::kMessageAd.height;
    const Rect banner{messageAd.Min,
                      {messageAd.Max.x, messageAd.Min.y + ad_areas::kBannerStrip.height * unit}};
    const Rect screen{{0.0f, 0.0f}, glm::vec2(size)};
    for (const char* path :
         {paths::kMenu, paths::kGame, paths::kSummary, paths::kRefill, "GameCanvas/OutOfMoneyRv",
          paths::kBonusOffer, paths::kFinish, paths::kSettings, "GameCanvas/UnlockPanel",
          paths::kAddMoney, paths::kAddOil, paths::kWeaponTry, paths::kExitPanel}) {
      GameObject* panel = Ui::FindPath(path);
      ASSERT_NE(panel, nullptr) << path;
      const bool menu = std::string_view(path) == paths::kMenu;
      const bool underBanner = menu || std::string_view(path) == paths::kGame;
      const Rect& bottomAd = underBanner ? banner : messageAd;
      const bool wasShown = panel->ActiveSelf();
      panel->SetActive(true);
      Frames(1);
      for (Button* button : panel->GetComponentsInChildren<Button>(true)) {
        // A button of a scrolling row is reached by scrolling: its row's view stands for it.
        GameObject* placed = button->GetGameObject();
        for (Transform* up = placed->GetTransform()->Parent(); up; up = up->Parent())
          if (up->GetGameObject()->GetComponent<ScrollRect>()) placed = up->GetGameObject();
        const Rect area = placed->GetComponent<RectTransform>()->ScreenRect();
        const std::string name = Ui::PathOf(placed);
        EXPECT_TRUE(screen.Contains(area.Min) && screen.Contains(area.Max)) << name;
        EXPECT_FALSE(overlap(area, bottomAd))
            << name << " under the bottom ad: " << area.Min.y << ".." << area.Max.y << " and "
            << bottomAd.Min.y << ".." << bottomAd.Max.y;
        if (menu) {
          EXPECT_FALSE(overlap(area, nativeAd)) << name << " under the native ad";
        }
      }
      panel->SetActive(wasShown);
    }
  }
}

// --- A controller alone: no screens, no SDKs, no other subsystems ---

class LoneControllerTest : public test::PlayerTest {
 protected:
  LoneControllerTest() {
    GameObject* object = GameObject::Create("Manager");
    manager = object->AddComponent<GameManager>();
    lost = object->AddComponent<LostFuelScreen>();
    progress = object->AddComponent<Progress>();
  }

  GameManager* manager = nullptr;
  LostFuelScreen* lost = nullptr;
  Progress* progress = nullptr;
};

TEST_F(LoneControllerTest, RunsStartAndCloseWithEverythingElseAbsent) {
  Seconds(0.3);  // the first launch starts a run
  EXPECT_EQ(manager->gameState, State::GameStart);
  lost->FuelLost();  // no SDK: no video, the summary path closes the run
  Seconds(0.6);
  EXPECT_EQ(manager->gameState, State::GameMain);
  EXPECT_EQ(Int("Return_From_Game"), 1);

  manager->StartGame();
  manager->SetTime();
  manager->FIllTank();
  manager->GetXMoney();
  manager->ShowAddOil();
  manager->BackToMenu();
  Seconds(2.0);
  EXPECT_EQ(manager->gameState, State::GameMain);
  EXPECT_EQ(Int("Return_From_Game"), 2);

  progress->SetMaxCount(5);  // fewer blocks than are left standing: done at once
  progress->KillBlock();
  EXPECT_TRUE(manager->finised);
  EXPECT_EQ(Int("Level"), 1);
}

// The bonus level from the offer to the level's wall again: the out-of-fuel
// flow offers it, the free first acceptance closes the run, the bonus wall
// is built and its run starts by itself; every break there pays 1 at once
// and plays the coin effect at the block; the bonus run's end builds the
// level's own wall again with the level and its block count untouched.
TEST_F(GameFlowTest, ABonusLevelIsOfferedPlayedAndLeftForTheLevelsWall) {
  RemoteConfig::BonusLevelConfig.IsEnabled = true;
  RemoteConfig::BonusLevelConfig.GamesBetweenBonusLevels = 4;
  keys::kBonusLevelGameCount.Set(2);  // this run's full tank makes it 4
  KeyValueStore::SetInt(keys::kLevel.Name(), 2);
  StartRun();
  MapCreatorEditor* wall = manager->levelGenerator.Get();
  ASSERT_NE(wall, nullptr);
  const int32_t levelBlocks = Bar()->maxCount;
  EXPECT_FALSE(wall->IsBonusLevel);

  Lost()->FuelLost();
  ASSERT_TRUE(Shown(paths::kBonusOffer)) << "the armed run ends with the bonus offer";
  EXPECT_FALSE(Shown(content::kBonusDecline)) << "the first one cannot be declined";
  Tap(content::kBonusAccept);
  EXPECT_TRUE(publishing.placements.empty()) << "and needs no video";
  Seconds(0.25);
  EXPECT_TRUE(wall->IsBonusLevel) << "the run closed on the bonus wall";
  Seconds(1.0);
  ASSERT_EQ(manager->gameState, State::GameStart) << "the bonus run starts by itself";
  EXPECT_TRUE(Shown("GameCanvas/BonusBanner"));
  EXPECT_FALSE(BonusLevelManager::Instance()->IsBonusLevelActive());
  EXPECT_EQ(keys::kBonusLevelNumberActivated.Get(), 1);

  Head* head = manager->GetComponent<Upgrade>()->CurrentHead()->GetComponent<Head>();
  const float money = Wallet::Money();
  int broken = 0;
  GameObject* last = nullptr;
  for (const Ref<GameObject>& ref : manager->wallMap->blocks) {
    GameObject* block = ref.Get();
    if (!block || !block::IsIntact(*block) || broken == 20) continue;
    while (block::IsIntact(*block)) head->OnTriggerStay(block->GetComponent<Collider>());
    ++broken, last = block;
  }
  EXPECT_FLOAT_EQ(Wallet::Money(), money + 20.0f) << "each break pays 1 at once";
  ParticleSystem* coins = BonusFX::Instance()->_FX.Get();
  EXPECT_TRUE(coins->IsPlaying());
  EXPECT_EQ(coins->GetTransform()->Position(),
            last->GetTransform()->Position() - glm::vec3(0.0f, 0.0f, 0.5f));

  Lost()->FuelLost();  // the bonus run ends like any other
  ASSERT_FALSE(Shown(paths::kBonusOffer)) << "the bonus run was counted, not armed";
  Seconds(1.55);
  Tap(paths::kNoThanks);
  Seconds(2.0);
  EXPECT_EQ(manager->gameState, State::GameMain);
  EXPECT_FALSE(wall->IsBonusLevel) << "the level's own wall again";
  EXPECT_EQ(Bar()->maxCount, levelBlocks);
  EXPECT_EQ(keys::kLevel.Get(), 2) << "the level's progress is untouched";
  int intact = 0;
  for (const Ref<GameObject>& ref : manager->wallMap->blocks)
    intact += ref && block::IsIntact(*ref.Get());
  EXPECT_EQ(intact, levelBlocks) << "every block of the level stands again";
}

// The controller's start asks for pickups before the pickups' own start:
// the first refresh of the scene still happens.
TEST_F(GameFlowTest, TheScenesStartPlacesPickupsWithinTheArmsReach) {
  RemoteConfig::ABTestConfig.Boosters = true;
  keys::kLong.Set(4);
  LoadGame();
  Seconds(0.6);
  auto* spawn = FindObjectOfType<BoosterSpawn>();
  ASSERT_NE(spawn, nullptr);
  EXPECT_FALSE(spawn->avaliblePoints.empty()) << "the search ran at the scene's start";
  for (const Ref<GameObject>& pickup : spawn->_currentBoosters) {
    ASSERT_TRUE(pickup);
    EXPECT_TRUE(pickup->ActiveInHierarchy());
    EXPECT_TRUE(pickup->CompareTag(Booster::kTag));
  }
}

// The run's booster button is bound to its controller in the screen file,
// and the scene gave the controller its launcher: the free first use fires.
TEST_F(GameFlowTest, TheRunsBoosterButtonAwardsItsBoosterWhenTapped) {
  StartRun();
  auto* booster = ExcavatorBoosterController::Instance();
  ASSERT_NE(booster, nullptr);
  ASSERT_TRUE(booster->Launcher);
  GameObject* button = Ui::FindPath(content::kBoostButton);
  ASSERT_NE(button, nullptr);
  button->SetActive(true);
  booster->SetBooster(BoostButtonType::Missile);
  const TapResult tap = Ui::TapPath(content::kBoostButton);
  ASSERT_TRUE(tap.Ok()) << tap.Detail;
  EXPECT_TRUE(booster->Launcher->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_EQ(keys::kFirstTimeRVBoost.Get(), 1);
}

}  // namespace
}  // namespace dh
