// What the bridge does beside ads, against the stand-ins: the back key, the
// settings panel's channel buttons, and the analytics count of error lines.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "monetisation/dnqx_manager.h"
#include "monetisation/ga_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/sdk_screen.h"
#include "sdk/sdk_fixture.h"

namespace dh {
namespace {

class ChannelServicesTest : public test::SdkTest {
 protected:
  ChannelServicesTest() { KeyValueStore::Install(store.get()); }
  // The SDKs and the engine go down while the store is still installed. Left to the base class
  // they would be destroyed after the store member, which belongs to this class and dies first.
  ~ChannelServicesTest() override {
    sdks.reset();
    engine.reset();
    KeyValueStore::Install(nullptr);
  }

  // The SDK settings and channel are installed before the bridge is created, so it starts with
  // them already in place; the frame lets it start. Pages close after 0.5 s, which the page test
  // relies on.
  void StartBridge(const std::string& channel, bool exitDialog) {
    Install({{"exitDialog", {{"supported", exitDialog}}},
             {"pages", {{"closeAfter", 0.5}}},
             {"config", {{"Email", "kefu@example.cn"}}}},
            channel);
    bridge = GameObject::Create("DNQXManager")->AddComponent<DNQXManager>();
    Frames(1);
  }
  // The kind and name of what covers the screen, "" when nothing does.
  static std::string Covering() {
    const auto item = SdkScreen::Get()->Current();
    return item ? item->name : "";
  }
  static Button* MakeButton(const char* name) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>();
    return object->AddComponent<Button>();
  }
  // Counts over the whole recording, a matching line adding 1 and another 0, so callers compare
  // against an earlier count.
  size_t DesignEvents() const {
    size_t count = 0;
    for (const auto& line : sdks->Events().Lines())
      count += line["source"] == "analytics" && line["event"] == "Exception";
    return count;
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  DNQXManager* bridge = nullptr;
};

TEST_F(ChannelServicesTest, TheBackKeyOpensTheChannelsExitDialogElseTheGamesExitPanel) {
  for (const bool exitDialog : {true, false}) {
    SCOPED_TRACE(exitDialog ? "the channel has an exit dialog" : "no exit dialog");
    sdks.reset();
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{.headless = true});
    StartBridge("oppo", exitDialog);
    GameObject* panel = GameObject::Create("ExitPanel");
    panel->SetActive(false);
    // The panel starts inactive, so finding it active means the back key reached the bridge and
    // found no channel dialog.
    bridge->m_exitPanel = panel;
    InputFeed::KeyPress(Key::Back);
    Frames(2);
    EXPECT_EQ(Covering(), exitDialog ? "exit_dialog" : "");
    EXPECT_EQ(panel->ActiveSelf(), !exitDialog);
  }
}

TEST_F(ChannelServicesTest, TheChannelButtonsFollowTheChannelAndOpenItsPages) {
  struct Row {
    const char* channel;
    bool exitDialog;
    bool feedback, moreGames, contact;  // shown
  };
  // The two "oppo" rows differ only in the exit dialog: the more-games button follows it and the
  // contact text does not. The "vivo" row shows that an exit dialog alone does not bring up the
  // more-games button.
  const Row rows[] = {
      {"vivo", true, true, false, false},
      {"oppo", true, false, true, true},
      {"oppo", false, false, false, true},
      {"huawei", true, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.channel) + (row.exitDialog ? " with" : " without") +
                 " an exit dialog");
    sdks.reset();
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{.headless = true});
    StartBridge(row.channel, row.exitDialog);
    Button* feedback = MakeButton("FK");
    Button* moreGames = MakeButton("MoreGame");
    Button* agreement = MakeButton("XY");
    Button* privacy = MakeButton("YS");
    GameObject* feedbackPanel = GameObject::Create("FKPanel");
    feedbackPanel->SetActive(false);
    GameObject* contact = GameObject::Create("Oppo");
    contact->AddComponent<RectTransform>();
    Text* contactText = contact->AddComponent<Text>();
    int staleClicks = 0;
    // Added before the bridge wires the button, so a press of the agreement button would raise the
    // count if the bridge only added its own listener.
    agreement->OnClick.AddListener([&] { ++staleClicks; });
    bridge->OnShowBtnByChanel(feedback, moreGames, agreement, privacy, feedbackPanel, contact);
    EXPECT_EQ(feedback->GetGameObject()->ActiveSelf(), row.feedback);
    EXPECT_EQ(moreGames->GetGameObject()->ActiveSelf(), row.moreGames);
    EXPECT_EQ(contact->ActiveSelf(), row.contact);
    EXPECT_EQ(contactText->GetText(), "kefu@example.cn");
    EXPECT_TRUE(agreement->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(privacy->GetGameObject()->ActiveSelf());

    feedback->GetGameObject()->SetActive(true);  // each button is tried, shown or not
    feedback->Press();
    EXPECT_TRUE(feedbackPanel->ActiveSelf());
    const std::pair<Button*, const char*> pages[] = {
        {moreGames, "more_games"}, {agreement, "user_agreement"}, {privacy, "privacy_policy"}};
    for (const auto& [button, page] : pages) {
      button->GetGameObject()->SetActive(true);
      button->Press();
      Frames(1);
      EXPECT_EQ(Covering(), page);
      // One second outlasts the 0.5 s page, so the next press starts from an uncovered screen and
      // Covering() cannot report the previous page.
      Seconds(1.0);  // the page closes by itself
    }
    EXPECT_EQ(staleClicks, 0) << "earlier listeners are removed";
  }
}

TEST_F(ChannelServicesTest, EveryErrorLineIsOneExceptionEventAndWarningsNone) {
  StartBridge("vivo", false);
  GameObject::Create("GAManager")->AddComponent<GAManager>();
  // If the second manager also counted, the two error lines below would give before + 4 instead of
  // before + 2.
  GameObject::Create("GAManager")->AddComponent<GAManager>();  // a second one stays idle
  Frames(1);
  ASSERT_TRUE(AnalyticsSdk::Get()->IsInitialised());
  const size_t before = DesignEvents();
  Log::Info("a plain line");
  Log::Warning("a warning");
  EXPECT_EQ(DesignEvents(), before);
  Log::Error("Level3");
  Log::Exception("a thrown handler");
  EXPECT_EQ(DesignEvents(), before + 2);
  // All-null arguments must be accepted without an error line: the total may rise only by the one
  // notice of SetNewUser.
  bridge->OnShowBtnByChanel(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  bridge->SetNewUser();  // its notice "已经不是新用户" is an error line
  EXPECT_EQ(DesignEvents(), before + 3);
  for (const auto& line : sdks->Events().Lines())
    if (line["source"] == "analytics") {
      EXPECT_FALSE(line.contains("value")) << line.dump();
    }
}

}  // namespace
}  // namespace dh
