// Red envelopes: the stored record and its money, the decision at each
// scene start, the claim, the window manager and its windows, the cash-out
// window, floating tips, the finger and the cash-out button.

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kernel/localization/localization.h"
#include "kernel/player_keys.h"
#include "monetisation/dnqx_manager.h"
#include "monetisation/game_config_requests.h"
#include "monetisation/hongbao/button_tixian.h"
#include "monetisation/hongbao/finger_click.h"
#include "monetisation/hongbao/hongbao_ctrl.h"
#include "monetisation/hongbao/hongbao_data.h"
#include "monetisation/hongbao/hongbao_float_tips.h"
#include "monetisation/hongbao/hongbao_uis.h"
#include "monetisation/hongbao/hongbao_win.h"
#include "monetisation/hongbao/platform_util.h"
#include "monetisation/hongbao/tixian_win.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"
#include "support/fake_sdks.h"
#include "support/player_test.h"

namespace dh {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Follows the red envelope from a server parameter to money on record: HongbaoCtrl asks for the
// configuration, the fake channel answers, HongbaoUIs opens the envelope window, and a claim adds
// fen to HongbaoData, which is saved as one JSON string under a player key. The switch, the record
// and the configuration requests are static state, so the fixture resets them around a test and
// Restart does so within one. Windows come from prefab builders registered here, and tests press
// their buttons by object path. Log lines and the manager's show and hide signals are collected in
// lists, so order can be checked as well as state.
std::string Stored() { return keys::kHongbaoData.Get(); }

// The windows' template as the content makes it, reduced to what the code finds.
GameObject* Rect(const char* name, GameObject* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>();
  return object;
}
template <class T>
T* With(const char* name, GameObject* parent) {
  return Rect(name, parent)->AddComponent<T>();
}
// Names of the template's objects, as the tests find them.
constexpr const char* kAmount = "Amount";
constexpr const char* kClaim = "Claim";
constexpr const char* kUserId = "UserId";
constexpr const char* kChoice = "Choice";
// A path, because the window has an "Amount" of its own for the balance; this one sits under the
// choice and holds the cash-out sum.
constexpr const char* kChoiceAmount = "Choice/Amount";
constexpr const char* kDesc = "Desc";
constexpr const char* kClose = "Close";

// The listener keeps a raw pointer to the target. That holds because the button is made as a child
// of the window object that carries the target, so the two go together.
template <class T>
void Bind(GameObject* window, const char* name, T* target, void (T::*click)()) {
  With<Button>(name, window)->OnClick.AddPersistentListener([target, click] {
    (target->*click)();
  });
}

// Only registers builders; nothing is created until a prefab is asked for by name. It has to run
// before a test first touches HongbaoUIs::inst() or HongbaoFloatTips::Show.
void RegisterTemplates() {
  Prefab::Register(HongbaoUIs::kTemplate, [](GameObject* parent) {
    GameObject* root = Rect(HongbaoUIs::kTemplate, parent);
    root->AddComponent<Canvas>();
    auto* uis = root->AddComponent<HongbaoUIs>();
    auto* win = With<HongbaoWin>("HongbaoWin", root);
    win->txtAmount = With<Text>(kAmount, win->GetGameObject());
    Bind(win->GetGameObject(), kClaim, win, &HongbaoWin::OnClick_ButtonClaim);
    auto* tixian = With<TixianWin>("TixianWin", root);
    GameObject* window = tixian->GetGameObject();
    tixian->txtAmount = With<Text>(kAmount, window);
    tixian->txtUserId = With<Text>(kUserId, window);
    tixian->txtDesc = With<Text>(kDesc, window);
    GameObject* choice = Rect(kChoice, window);
    tixian->btnJine = choice->AddComponent<Toggle>();
    tixian->txtTixianJine = With<Text>("Amount", choice);
    Bind(window, kClose, tixian, &TixianWin::OnClick_ButtonClose);
    Bind(window, "Sugg", tixian, &TixianWin::OnClick_ButtonSugg);
    Bind(window, "DescButton", tixian, &TixianWin::OnClick_ButtonDesc);
    Bind(window, "Tixian", tixian, &TixianWin::OnClick_ButtonTixian);
    uis->uis = {win, tixian};
    return root;
  });
  Prefab::Register(HongbaoFloatTips::kTemplate, [](GameObject* parent) {
    GameObject* root = Rect(HongbaoFloatTips::kTemplate, parent);
    root->AddComponent<Canvas>();
    auto* tip = root->AddComponent<HongbaoFloatTips>();
    // Mask and text get separate canvases, since a tip draws its text one sorting order above its
    // own mask, and separate groups, since both are faded.
    GameObject* mask = Rect("Mask", root);
    tip->mask = mask->AddComponent<Canvas>();
    tip->canvasGroupMask = mask->AddComponent<CanvasGroup>();
    GameObject* text = Rect("Text", root);
    tip->canvas = text->AddComponent<Canvas>();
    tip->canvasGroup = text->AddComponent<CanvasGroup>();
    tip->txtMsg = text->AddComponent<Text>();
    return root;
  });
}

class RedEnvelopeTest : public test::PlayerTest {
 protected:
  RedEnvelopeTest() {
    UseShippedAssets();
    Localization::Start("ZH-CN");
    RegisterTemplates();
    // Statics outlive a test in the same process, so they are cleared before the bridge exists and
    // can act on what an earlier test left.
    ResetStatics();
    bridge = GameObject::Create("DNQXManager")->AddComponent<DNQXManager>();
    // Subscribed before the first frame, so lines logged while the bridge starts are collected
    // too. A test that expects an exact list counts on that start being quiet or clears the list
    // first.
    _lines = Log::Subscribe([this](LogLevel level, const std::string& text) {
      lines.push_back(std::string(LogLevelName(level)) + ": " + text);
    });
    _shown = HongbaoUIs::onHongbaoUIShow.Connect([this] { events.push_back("show"); });
    _hidden = HongbaoUIs::onHongbaoUIHide.Connect([this] { events.push_back("hide"); });
    Frames(1);
  }
  ~RedEnvelopeTest() override {
    // The callback captures this fixture and appends to its list, so it must be removed before the
    // members are destroyed.
    Log::Unsubscribe(_lines);
    ResetStatics();
    Localization::Reset();
  }
  static void ResetStatics() {
    HongbaoCtrl::isEnable = false;
    HongbaoData::Reset();
    PlatformUtil::Reset();
    GameConfigRequests::Reset();
  }
  // The check a game-scene start makes, answered at once.
  void CheckAndAnswer(bool success = true, std::function<void()> back = {}) {
    // The check only sends the request; the decision and any window come with the answer. With
    // success false the answer still arrives, as a failure, and the bought-user id decides.
    HongbaoCtrl::CheckShowHongbao(std::move(back));
    channel.AnswerConfig(success);
    Frames(1);
  }
  // A new launch: the record and the switch are read afresh.
  void Restart() {
    // The store is left alone, so the next use of the record reads back what was saved. Existing()
    // is used because inst() would create a manager only to destroy it.
    ResetStatics();
    if (HongbaoUIs* uis = HongbaoUIs::Existing()) GameObject::Destroy(uis->GetGameObject());
    Frames(1);
  }
  HongbaoUIs& Uis() { return HongbaoUIs::inst(); }
  bool EnvelopeShown() { return Uis().isShowing<HongbaoWin>(); }
  bool CashOutShown() { return Uis().isShowing<TixianWin>(); }
  static std::string TextAt(Component* window, const char* path) {
    return window->GetGameObject()->FindChild(path)->GetComponent<Text>()->GetText();
  }
  void PressInWindow(Component* window, const char* path) {
    window->GetGameObject()->FindChild(path)->GetComponent<Button>()->Press();
  }
  // The argument includes inactive objects, so a closed window can still be found, as the second
  // tap on a claimed envelope needs.
  TixianWin* CashOut() { return Uis().GetComponentInChildren<TixianWin>(true); }
  HongbaoWin* Envelope() { return Uis().GetComponentInChildren<HongbaoWin>(true); }

  test::FakeChannelSdk channel;
  DNQXManager* bridge = nullptr;
  std::vector<std::string> lines;
  std::vector<std::string> events;

 private:
  int _lines = 0;
  Connection _shown;
  Connection _hidden;
};

// --- The record ---

TEST_F(RedEnvelopeTest, ABalanceOfManySmallAdditionsIsTheExactSum) {
  // Money is counted in whole fen, so additions carry no rounding: 888 + 100,000 × 1 = 100,888
  // fen, which is 1008.88 yuan.
  HongbaoData& record = HongbaoData::inst();
  record.AddFen(HongbaoData::NEW_USER_HONGBAO_FEN);
  for (int i = 0; i < 100'000; ++i) record.AddFen(1);  // 0.01 yuan each
  EXPECT_EQ(record.hongbaoAmountFen(), 100'888);
  record.Save();
  EXPECT_EQ(Stored(), R"({"hongbaoAmount":1008.88,"gotNewUserHongbao":false})");
  // Drops the copy in memory, so the next line checks the amount parsed from the stored yuan text
  // and not the counter that produced it.
  HongbaoData::Reset();
  EXPECT_EQ(HongbaoData::inst().hongbaoAmountFen(), 100'888);
  EXPECT_EQ(HongbaoData::TwoDecimals(100'888), "1008.88");
  // The float the record was once kept in is 1008.8801 after the same steps.
  float drifting = 8.88f;
  for (int i = 0; i < 100'000; ++i) drifting += 0.01f;
  EXPECT_NE(std::lround(drifting * 100.0f), 100'888);
}

TEST_F(RedEnvelopeTest, StoredRecordsOfEveryWriterLoadAndBrokenOnesAreKeptBeside) {
  struct Case {
    const char* stored;
    int64_t fen;
    bool claimed;
    bool readable;
  };
  // Readable rows show the tolerance: 8.880000114440918 is 8.88 after a trip through a float and
  // must round to 888 fen, numbers may come as strings, 1 counts as true, and a missing field
  // takes zero or false. In unreadable rows one bad field spoils the whole record, so the claimed
  // flag is false even where the text says true.
  const Case cases[] = {
      {"", 0, false, true},
      {R"({"hongbaoAmount":8.88,"gotNewUserHongbao":true})", 888, true, true},
      {R"({"hongbaoAmount":8.880000114440918,"gotNewUserHongbao":true})", 888, true, true},
      {R"({"hongbaoAmount":17,"gotNewUserHongbao":false})", 1700, false, true},
      {R"({"hongbaoAmount":888e-2,"gotNewUserHongbao":true})", 888, true, true},
      {R"({"hongbaoAmount":8.88,"gotNewUserHongbao":true,"version":3,"extra":[1]})", 888, true,
       true},
      {R"({"gotNewUserHongbao":true})", 0, true, true},
      {R"({"hongbaoAmount":8.88})", 888, false, true},
      {R"({"hongbaoAmount":"8.88","gotNewUserHongbao":1})", 888, true, true},
      {"{}", 0, false, true},
      {"not json at all", 0, false, false},
      {R"({"hongbaoAmount":8.88,)", 0, false, false},
      {"[8.88,true]", 0, false, false},
      {R"({"hongbaoAmount":-1,"gotNewUserHongbao":true})", 0, false, false},
      {R"({"hongbaoAmount":1e300,"gotNewUserHongbao":true})", 0, false, false},
      {R"({"hongbaoAmount":"lots","gotNewUserHongbao":true})", 0, false, false},
      {R"({"hongbaoAmount":8.88,"gotNewUserHongbao":"yes"})", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Also removes the set-aside copy of the previous case, which would otherwise fail the next
    // readable one.
    store->RemoveAll();
    lines.clear();
    // The record loads on its first use after a reset, so the text has to be stored between this
    // reset and the inst() call below.
    HongbaoData::Reset();
    keys::kHongbaoData.Set(c.stored);
    const HongbaoData& record = HongbaoData::inst();
    EXPECT_EQ(record.hongbaoAmountFen(), c.fen);
    EXPECT_EQ(record.gotNewUserHongbao, c.claimed);
    EXPECT_EQ(Stored(), c.stored) << "loading never rewrites the record";
    if (c.readable) {
      EXPECT_FALSE(keys::kHongbaoDataUnreadable.Exists());
      // The message is evaluated only when the check fails, so front() is not reached on an empty
      // list.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      // A broken record is copied word for word to a second key, so a later save over the first
      // one does not lose the player's text.
      EXPECT_EQ(keys::kHongbaoDataUnreadable.Get(), c.stored);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_THAT(lines[0], HasSubstr("error: The red-envelope record"));
    }
  }
}

TEST_F(RedEnvelopeTest, TheRecordIsWrittenInItsFixedFormAndCommittedAtOnce) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const fs::path file =
      fs::temp_directory_path() / ("drillhead-hongbao-" + std::to_string(getpid()));
  fs::remove_all(file);
  fs::create_directories(file);
  {
    KeyValueStore::OpenResult opened = KeyValueStore::Open((file / "player.db").string());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    KeyValueStore::Install(opened.store.get());
    HongbaoData& record = HongbaoData::inst();
    record.AddFen(3000);
    record.gotNewUserHongbao = true;
    record.Save();
    // Nothing here commits explicitly, so an empty queue shows that Save() itself wrote through to
    // the database.
    EXPECT_FALSE(opened.store->HasPendingWrites());
    // The fixture's store goes back in before the block ends, because the opened one is destroyed
    // there and the installed pointer would dangle.
    KeyValueStore::Install(store.get());
  }
  KeyValueStore::OpenResult again = KeyValueStore::Open((file / "player.db").string());
  ASSERT_NE(again.store, nullptr) << again.error;
  EXPECT_EQ(again.store->ReadString(keys::kHongbaoData.Name()),
            R"({"hongbaoAmount":30,"gotNewUserHongbao":true})");
  // The database is closed before its directory is deleted.
  again.store.reset();
  fs::remove_all(file);
}

// A claim killed at any moment leaves the store either before the claim or
// after it, never half of it, and a claim that returned is there.
TEST_F(RedEnvelopeTest, AClaimKilledAtAnyMomentIsWholeOrAbsent) {
  const fs::path directory =
      fs::temp_directory_path() / ("drillhead-hongbao-kill-" + std::to_string(getpid()));
  // Even rounds kill after the claim has reported back, odd rounds after a delay of round × 700
  // µs, from 0.7 ms in round 1 to 7.7 ms in round 11, to land at different points of the work.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(directory);
    fs::create_directories(directory);
    const std::string database = (directory / "player.db").string();
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(done[0]);
      KeyValueStore::OpenResult opened = KeyValueStore::Open(database);
      // The child leaves by _exit, so it does not run the test framework's teardown or the static
      // destructors it inherited through the fork.
      if (!opened.store) _exit(3);
      KeyValueStore::Install(opened.store.get());
      // The fork copied the parent's statics; without this reset the child could add to a record
      // loaded from the parent's store.
      HongbaoData::Reset();
      HongbaoData& record = HongbaoData::inst();
      record.AddFen(HongbaoData::NEW_USER_HONGBAO_FEN);
      record.gotNewUserHongbao = true;
      record.Save();
      const char claimed = 'c';
      // Sent only after Save() has returned, so a parent that reads this byte knows the claim was
      // complete before the kill.
      [[maybe_unused]] ssize_t written = write(done[1], &claimed, 1);
      // Keeps the store open until the signal arrives. Returning would run its destructor, and an
      // orderly close could then hide a write that Save() had left pending.
      pause();  // killed here
      _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes read() return
    // 0 and fail the test instead of blocking it.
    close(done[1]);
    const bool waitForClaim = round % 2 == 0;
    if (waitForClaim) {
      char got = 0;
      ASSERT_EQ(read(done[0], &got, 1), 1);
    } else {
      usleep(static_cast<useconds_t>(round * 700));  // somewhere in the open or the claim
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so the database is not opened while the dying process
    // may still hold it.
    waitpid(child, &status, 0);
    close(done[0]);
    KeyValueStore::OpenResult after = KeyValueStore::Open(database);
    ASSERT_NE(after.store, nullptr) << after.error;
    const std::string text = after.store->ReadString(keys::kHongbaoData.Name());
    const std::string claimed = R"({"hongbaoAmount":8.88,"gotNewUserHongbao":true})";
    if (waitForClaim)
      EXPECT_EQ(text, claimed);
    else
      EXPECT_TRUE(text.empty() || text == claimed) << text;
  }
  fs::remove_all(directory);
}

// --- The decision and the claim ---

TEST_F(RedEnvelopeTest, TheEnvelopeIsOfferedOnTheRedEnvelopeChannelWithHbshUntilClaimed) {
  struct Case {
    const char* channel;
    const char* hbsh;  // nullptr: the parameter is absent
    bool answered;     // the configuration came; else the bought-user id decides
    const char* boughtUserId;
    bool claimed;
    bool enabled;
    bool shown;
  };
  // With an answer, the channel name must contain "opposd" and the trimmed "hbsh" must be "1"; the
  // bought id is ignored, as the "0" row with "default" shows. Without an answer "hbsh" is ignored
  // and "default" switches the feature on, but still only on that channel. A claim leaves the
  // feature enabled and only keeps the envelope from showing.
  const Case cases[] = {
      {"opposd", "1", true, "", false, true, true},
      {"opposd", "1", true, "", true, true, false},
      {"opposd", " 1 ", true, "", false, true, true},
      {"opposd", "0", true, "default", false, false, false},
      {"opposd", nullptr, true, "", false, false, false},
      {"opposd", "  ", true, "", false, false, false},
      {"oppo", "1", true, "", false, false, false},
      {"vivo", "1", true, "", false, false, false},
      {"xx_opposd_2", "1", true, "", false, true, true},
      {"opposd", "0", false, "default", false, true, true},
      {"opposd", "1", false, "12345", false, false, false},
      {"vivo", "1", false, "default", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " hbsh=" + (c.hbsh ? c.hbsh : "(absent)") +
                 (c.answered ? "" : " unanswered, bought id " + std::string(c.boughtUserId)) +
                 (c.claimed ? " claimed" : ""));
    Restart();
    // The claimed record is stored after this and before the check, because the check is what
    // first loads it.
    store->RemoveAll();
    channel.Reset(c.channel);
    if (c.hbsh) channel.params["hbsh"] = c.hbsh;
    channel.boughtUserId = c.boughtUserId;
    if (c.claimed) keys::kHongbaoData.Set(R"({"hongbaoAmount":8.88,"gotNewUserHongbao":true})");
    int backs = 0;
    CheckAndAnswer(c.answered, [&] { ++backs; });
    EXPECT_EQ(HongbaoCtrl::isEnable, c.enabled);
    EXPECT_EQ(EnvelopeShown(), c.shown);
    // When the envelope is shown the action is held back until the window closes, hence 0 at this
    // point.
    EXPECT_EQ(backs, c.shown ? 0 : 1) << "the action runs at once when nothing is shown";
  }
}

TEST_F(RedEnvelopeTest, NothingIsDecidedOrShownUntilTheConfigurationAnswers) {
  channel.params["hbsh"] = "1";
  // Must survive until the answer: sending a new request does not reset the old decision, so the
  // three frames below still see true.
  HongbaoCtrl::isEnable = true;  // a decision of an earlier scene start
  HongbaoCtrl::CheckShowHongbao();
  Frames(3);
  EXPECT_TRUE(HongbaoCtrl::isEnable);
  EXPECT_EQ(HongbaoUIs::Existing(), nullptr) << "no window before the answer";
  // The run's "cp" request made meanwhile does not take the answer away.
  std::string cp;
  channel.params["cp"] = "25";
  bridge->GetServerConfig("cp", [&](const std::string& value) { cp = value; });
  // One answer serves both waiting requests, the red-envelope check and the "cp" read.
  channel.AnswerConfig(true);
  EXPECT_EQ(cp, "25");
  EXPECT_TRUE(EnvelopeShown());
}

TEST_F(RedEnvelopeTest, ClaimingTakesTheEnvelopeOnceAndOpensTheCashOutWindow) {
  channel.params["hbsh"] = "1";
  int backs = 0;
  CheckAndAnswer(true, [&] { ++backs; });
  ASSERT_TRUE(EnvelopeShown());
  EXPECT_EQ(TextAt(Envelope(), kAmount), "8.88元");
  EXPECT_THAT(events, ElementsAre("show"));

  PressInWindow(Envelope(), kClaim);
  // Envelope() still finds the window once it is hidden. The balance must stay at 888 fen; paying
  // twice would make it 1776.
  Envelope()->OnClick_ButtonClaim();  // a second tap that still reached the window
  EXPECT_EQ(HongbaoData::inst().hongbaoAmountFen(), 888);
  EXPECT_EQ(Stored(), R"({"hongbaoAmount":8.88,"gotNewUserHongbao":true})");
  EXPECT_FALSE(EnvelopeShown());
  EXPECT_TRUE(CashOutShown());
  EXPECT_EQ(backs, 1) << "the envelope's action runs as it closes";
  EXPECT_THAT(events, ElementsAre("show")) << "the cash-out window opened before it closed";
  EXPECT_EQ(TextAt(CashOut(), kAmount), "8.88元");

  PressInWindow(CashOut(), kClose);
  EXPECT_FALSE(CashOutShown());
  // The envelope and the cash-out window are handed the same action, so whatever is passed to the
  // check must stand being run twice.
  EXPECT_EQ(backs, 2) << "the cash-out window runs the same action again";
  EXPECT_THAT(events, ElementsAre("show", "hide"));

  // Restarted: the claimed record is read from the store and not offered again.
  Restart();
  int later = 0;
  CheckAndAnswer(true, [&] { ++later; });
  EXPECT_TRUE(HongbaoCtrl::isEnable);
  EXPECT_FALSE(EnvelopeShown());
  EXPECT_EQ(later, 1);
  EXPECT_EQ(HongbaoData::inst().hongbaoAmountFen(), 888);
}

TEST_F(RedEnvelopeTest, AnUnclaimedEnvelopeComesBackAtEveryStartAndAfterARestart) {
  channel.params["hbsh"] = "1";
  for (int start = 0; start < 2; ++start) {
    CheckAndAnswer();
    EXPECT_TRUE(EnvelopeShown());
    // Closes the window without a claim, which must leave the record unclaimed for the next start.
    Uis().HideAll();
  }
  Restart();
  CheckAndAnswer();
  EXPECT_TRUE(EnvelopeShown());
  EXPECT_EQ(Stored(), "") << "nothing stored before a claim";
}

TEST_F(RedEnvelopeTest, TheManagerTellsOnlyTheFirstOpeningAndTheLastClosing) {
  HongbaoUIs& uis = Uis();
  uis.Show<HongbaoWin>();
  uis.Show<TixianWin>();
  EXPECT_THAT(events, ElementsAre("show"));
  // One window is still open, so no "hide" is sent; the signal waits for the open count to reach
  // zero.
  uis.Hide<HongbaoWin>();
  EXPECT_THAT(events, ElementsAre("show"));
  uis.Hide<TixianWin>();
  EXPECT_THAT(events, ElementsAre("show", "hide"));
  // Hiding a window that is already closed is quiet, so the list checked at the end has no extra
  // "hide".
  uis.Hide<TixianWin>();
  uis.Show<HongbaoWin>();
  uis.Show<TixianWin>();
  uis.SetVisible(false);  // the canvas goes, the windows keep their state
  EXPECT_FALSE(uis.canvas->Enabled());
  EXPECT_TRUE(uis.isShowing<TixianWin>());
  uis.SetVisible(true);
  // Two windows are closed at once, yet only one "hide" is added. Switching the canvas off and on
  // above added none.
  uis.HideAll();
  EXPECT_THAT(events, ElementsAre("show", "hide", "show", "hide"));
  EXPECT_FALSE(uis.isShowingAny());
  // In front of every other canvas of the scene.
  GameObject* other = Rect("Other", nullptr);
  other->AddComponent<Canvas>()->SetSortingOrder(2000);
  EXPECT_GE(uis.canvas->SortingOrder(), 1001);
}

TEST_F(RedEnvelopeTest, TheCanvasIsMadeInFrontOfTheScenesHighestCanvas) {
  Rect("High", nullptr)->AddComponent<Canvas>()->SetSortingOrder(4000);
  Rect("Highest", nullptr)->AddComponent<Canvas>()->SetSortingOrder(32767);
  Frames(1);
  // The order is normally the highest one plus one, but it is held at 32767, the largest signed
  // 16-bit value, where one more would not fit.
  EXPECT_EQ(Uis().canvas->SortingOrder(), 32767);
  // The order is worked out when the manager is made, so it has to be destroyed and made again to
  // see the new highest canvas: 4000 + 1 = 4001.
  GameObject::Destroy(Uis().GetGameObject());
  Frames(1);
  GameObject::Destroy(GameObject::Find("Highest"));
  Frames(1);
  EXPECT_EQ(Uis().canvas->SortingOrder(), 4001);
}

// --- The cash-out window ---

TEST_F(RedEnvelopeTest, TheCashOutWindowShowsTheBalanceIdAndThresholdAtAnyBalance) {
  // Set directly to skip the configuration request; with the switch off ShowTixianWin opens
  // nothing.
  HongbaoCtrl::isEnable = true;
  // 2999 and 3000 fen sit on either side of the 30 yuan threshold, and 0 and 12340 check that two
  // decimals are kept for an empty and for a three-digit balance.
  for (const auto& [fen, shown] : {std::pair<int64_t, const char*>{0, "0.00元"},
                                   {888, "8.88元"},
                                   {2999, "29.99元"},
                                   {3000, "30.00元"},
                                   {12340, "123.40元"}}) {
    SCOPED_TRACE(shown);
    HongbaoData::Reset();
    HongbaoData::inst().AddFen(fen);
    HongbaoCtrl::ShowTixianWin({});
    ASSERT_TRUE(CashOutShown());
    EXPECT_EQ(TextAt(CashOut(), kAmount), shown);
    EXPECT_EQ(TextAt(CashOut(), kUserId), "用户ID：user");
    EXPECT_EQ(TextAt(CashOut(), kChoiceAmount), "30元");
    EXPECT_EQ(TextAt(CashOut(), kDesc), "余额满30元即可提现");
    EXPECT_TRUE(CashOut()->GetGameObject()->FindChild(kChoice)->GetComponent<Toggle>()->IsOn());
    PressInWindow(CashOut(), "Tixian");
    Frames(1);
    const auto tips = FindObjectsOfType<HongbaoFloatTips>();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->txtMsg->GetText(), "余额不足30元");
    // Outlasts the tip, so the next balance again finds exactly one and the final check finds
    // none.
    Seconds(3.0);
    PressInWindow(CashOut(), kClose);
  }
  EXPECT_TRUE(FindObjectsOfType<HongbaoFloatTips>().empty());
}

TEST_F(RedEnvelopeTest, TheCashOutWindowsPagesAreTheChannelsFeedbackAndExplanation) {
  HongbaoCtrl::isEnable = true;
  HongbaoCtrl::ShowTixianWin({});
  CashOut()->descPageHost = "https://pay.example.cn/";
  PressInWindow(CashOut(), "Sugg");
  PressInWindow(CashOut(), "DescButton");
  // The fake channel records a page as its address and title joined by a bar, and the feedback
  // page by name alone.
  EXPECT_THAT(channel.pages,
              ElementsAre("feedback", "https://pay.example.cn/tx/txsm.html?appid=app|提现说明"));
}

TEST_F(RedEnvelopeTest, WithRedEnvelopesOffTheCashOutWindowStaysClosedAndItsButtonIsScaledAway) {
  int backs = 0;
  HongbaoCtrl::ShowTixianWin([&] { ++backs; });
  // While off, the action runs at once and not even the manager is created, so the caller is not
  // left waiting for a window to close.
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(HongbaoUIs::Existing(), nullptr);

  GameObject* object = Rect("ButtonTixian", nullptr);
  // A scale other than 1, so the check further down proves that the button's own scale is restored
  // and not a fixed one.
  object->GetTransform()->SetLocalScale({0.8f, 0.8f, 1.0f});
  auto* button = object->AddComponent<Button>();
  object->AddComponent<ButtonTixian>();
  Frames(1);
  EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(0.0f));
  button->Press();
  EXPECT_EQ(HongbaoUIs::Existing(), nullptr) << "a click while off does nothing";
  // No call tells the button about the change. It picks the switch up by itself within a frame,
  // which works because it was scaled to zero and not deactivated.
  HongbaoCtrl::isEnable = true;
  Frames(1);
  EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(0.8f, 0.8f, 1.0f));
  button->Press();
  EXPECT_TRUE(CashOutShown());
}

// --- Floating tips and the finger: real time ---

TEST_F(RedEnvelopeTest, FloatingTipsStackRiseAndFadeInRealTimeAlsoWhilePaused) {
  // Game time stands still from here, so tips that move or fade must be running on real time.
  Time::SetTimeScale(0.0f);
  std::vector<HongbaoFloatTips*> tips;
  for (int i = 0; i < 3; ++i) {
    // Tips start at 0, 0.5 and 1.0 s and stay for 2 s each; the loop ends at about 1.5 s on the
    // first tip's clock.
    tips.push_back(HongbaoFloatTips::Show("tip " + std::to_string(i), 2.0f));
    Seconds(0.5);
  }
  EXPECT_LT(tips[0]->canvas->SortingOrder(), tips[1]->mask->SortingOrder())
      << "a later tip is drawn above";
  EXPECT_EQ(tips[1]->canvas->SortingOrder(), tips[1]->mask->SortingOrder() + 1);
  auto* rect = tips[0]->txtMsg->GetGameObject()->GetComponent<RectTransform>();
  const float startY = rect->AnchoredPosition().y;
  // The first tip is now 2.25 s old, a quarter second into a fade of about half a second, so alpha
  // is near 0.5 and the rise near 50. The second is 1.75 s old and still opaque.
  Seconds(0.75);  // the first tip is half way through its fade
  EXPECT_NEAR(tips[0]->canvasGroup->Alpha(), 0.5f, 0.1f);
  EXPECT_EQ(tips[0]->canvasGroupMask->Alpha(), tips[0]->canvasGroup->Alpha());
  EXPECT_NEAR(rect->AnchoredPosition().y, startY + 50.0f, 10.0f);
  EXPECT_EQ(tips[1]->canvasGroup->Alpha(), 1.0f) << "each tip on its own";
  // At about 2.6 s the first tip has ended; the second, at 2.1 s, is fading but still exists.
  Seconds(0.35);
  EXPECT_EQ(FindObjectsOfType<HongbaoFloatTips>().size(), 2u) << "the first is gone";
  Seconds(1.0);
  EXPECT_TRUE(FindObjectsOfType<HongbaoFloatTips>().empty());
  // The scale is global, so it is put back for whatever runs next.
  Time::SetTimeScale(1.0f);
}

TEST_F(RedEnvelopeTest, TheFingerTapsOneLegPerHalfSecondOfRealTime) {
  Time::SetTimeScale(0.0f);
  GameObject* hand = Rect("Hand", nullptr);
  GameObject* finger = Rect("Finger", hand);
  // The object is inactive while the component is added and its fields are set, so the finger
  // starts only once the points and scale are in place.
  hand->SetActive(false);
  auto* click = hand->AddComponent<FingerClick>();
  click->fingerPoint = finger;
  click->point1 = {30, -30};
  click->scale1 = {0.8f, 0.8f};
  hand->SetActive(true);
  // The first leg ends at point1 with dirClick true, the second returns to point0 with it false.
  // The 2 s limit in the wait turns a stuck finger into a failed check instead of an endless loop.
  for (bool back : {true, false}) {
    const float start = Time::RealtimeSinceStartup();
    while (click->dirClick != back && Time::RealtimeSinceStartup() - start < 2.0f) Frames(1);
    EXPECT_NEAR(Time::RealtimeSinceStartup() - start, 0.5f, 0.05f);
    EXPECT_EQ(glm::vec2(finger->GetTransform()->LocalPosition()),
              back ? click->point1 : click->point0);
    EXPECT_EQ(glm::vec2(finger->GetTransform()->LocalScale()),
              back ? click->scale1 : click->scale0);
  }
  Time::SetTimeScale(1.0f);
}

// --- Server parameters ---

TEST_F(RedEnvelopeTest, ParameterReadsLogOnlyAfterAnAnswerGetValueFirstThenTheCachedValue) {
  channel.params["hbsh"] = "1";
  // Before an answer the fallback is returned even though the channel already holds a value, and
  // nothing is logged.
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "0");
  EXPECT_TRUE(lines.empty());
  bool heard = false;
  PlatformUtil::GetGameConfigs([&](bool got) { heard = got; }, 2);
  channel.AnswerConfig(true);
  EXPECT_TRUE(heard);
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "1");
  // The second read gives the same result from the cached value, and only the log shows the
  // difference: "getValue=" for the first read, "value=" for this one.
  EXPECT_EQ(PlatformUtil::GetGameParamValue("hbsh", "0"), "1");
  // No such parameter is set, so the read logs an empty value and then the default it falls back
  // to. The trailing spaces in the expected lines are part of the text.
  EXPECT_EQ(PlatformUtil::GetGameParamValue("wcp", "60"), "60");
  EXPECT_THAT(lines, ElementsAre("info: @@@@@@@@@@@@@@@@@@ GetGameParamValue(hbsh): getValue=1 ",
                                 "info: @@@@@@@@@@@@@@@@@@ GetGameParamValue(hbsh): value=1 ",
                                 "info: @@@@@@@@@@@@@@@@@@ GetGameParamValue(wcp): getValue=, "
                                 "set to defaultValue=60 "));
}

}  // namespace
}  // namespace dh
