// The side panels of the menu and the run, on a small scene: the settings
// panel and its switches, the exit panel, add money, add fuel, try a skin,
// the connectivity watcher and the money shortcut.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/inventory_manager.h"
#include "flow/exit_panel_script.h"
#include "flow/game_manager.h"
#include "flow/panels/add_money.h"
#include "flow/panels/add_oil_panel.h"
#include "flow/panels/money_cheat.h"
#include "flow/panels/no_internet_popup.h"
#include "flow/panels/settings.h"
#include "flow/panels/settings_button.h"
#include "flow/panels/weapon_try.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sound/ambient_audio.h"
#include "gameplay/sound/asmr_swicher.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "kernel/game_properties.h"
#include "kernel/message_center.h"
#include "kernel/player_keys.h"
#include "kernel/wallet.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/haptics.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/fake_sdks.h"
#include "support/player_test.h"

namespace dh {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Drives the side panels through the calls and button presses a scene would make, against fake
// SDKs that log which ad placements open and close. The SidePanelsTest fixture builds the manager,
// sound, haptics and fuel gauge, runs a frame and clears that log. A test then creates its panel
// hidden, fills in the references, shows it and compares stored settings, money, time scale and
// the log. Hiding the panel before its component is added matters, because showing it is what
// starts its work. WeaponTryTest extends the fixture with an inventory.
GameObject* Rect(const char* name, GameObject* parent = nullptr) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>();
  return object;
}
Button* MakeButton(const char* name, GameObject* parent) {
  return Rect(name, parent)->AddComponent<Button>();
}
// A switch: a button whose animator has the bool "on".
Button* MakeSwitch(const char* name, GameObject* parent) {
  Button* button = MakeButton(name, parent);
  // Both transitions depend on the same bool, so setting it moves the switch either way and no
  // trigger has to be reset.
  auto machine = std::make_shared<AnimatorController>();
  machine->states = {"Off", "On"};
  machine->parameters = {{Settings::kOn, AnimatorParameterType::Bool}};
  machine->transitions = {{"Off", "On", {{Settings::kOn, AnimatorCondition::Mode::If}}},
                          {"On", "Off", {{Settings::kOn, AnimatorCondition::Mode::IfNot}}}};
  button->GetGameObject()->AddComponent<Animator>()->SetController(machine);
  return button;
}
// Reads the animator's parameter and not its current state, so the answer is right straight after
// a press, before a frame has let the transition run.
bool On(Button* button) { return button->GetComponent<Animator>()->GetBool(Settings::kOn); }

class SidePanelsTest : public test::PlayerTest {
 protected:
  // The channel name and the returning-player key are set before any object exists, so components
  // see them from their first call. The final clears drop what start-up opened or closed, leaving
  // tests with the calls they cause themselves.
  SidePanelsTest() {
    channel.channel = "vivo";
    KeyValueStore::SetInt(keys::kFirst.Name(), 1);  // a returning player: the menu waits
    bridge = GameObject::Create("DNQXManager")->AddComponent<DNQXManager>();
    GameObject::Create("MessageCenter")->AddComponent<MessageCenter>();
    BuildManager();
    Frames(1);
    channel.opened.clear();
    channel.closed.clear();
  }
  // The time scale is global and the add-fuel timing test ends with it at zero, so it is put back
  // for whatever runs next.
  ~SidePanelsTest() override { Time::SetTimeScale(1.0f); }

  // "Manager" with the controller, the settings' switcher and an ambience
  // sound; the fuel gauge "Oil".
  void BuildManager() {
    // Also called in the middle of a test to stand in for a scene change. It overwrites the
    // fixture's pointers, so later checks look at the new objects and not the destroyed ones.
    GameObject* object = GameObject::Create("Manager");
    manager = object->AddComponent<GameManager>();
    object->AddComponent<GameProperties>();
    haptic = object->AddComponent<GameplayHaptic>();
    GameObject* ambience = GameObject::Create("Ambience");
    ambienceSource = ambience->AddComponent<AudioSource>();
    // The samples are all zero, so the clip is silent; the tests look at whether it is playing,
    // not at its sound.
    ambienceSource->SetClip(AudioClip::FromSamples("hum", 1000, 1, std::vector<int16_t>(60000)));
    ambience->AddComponent<AmbientAuidio>();
    switcher = object->AddComponent<ASMRSwicher>();
    // The sound switch acts on the objects in this list, which is how a press in the settings
    // panel reaches the ambience.
    switcher->soundObjects = {ambience};
    oil = GameObject::Create("Oil")->AddComponent<Oil>();
    manager->currentOilUI = oil;
  }
  // The settings panel, hidden, with its two switches and the channel buttons.
  Settings* BuildSettings() {
    GameObject* panel = Rect("Settings");
    // Inactive before the component is added, so the buttons below are in place when Show first
    // enables it.
    panel->SetActive(false);
    auto* settings = panel->AddComponent<Settings>();
    settings->soundSwicherButton = MakeSwitch("Sound", panel);
    settings->hapticSwicherButton = MakeSwitch("Haptic", panel);
    // The two switches sit symmetrically around x = 0, which the Android test relies on when one
    // of them disappears.
    settings->hapticSwicherButton->GetComponent<RectTransform>()->SetAnchoredPosition({120, -40});
    settings->soundSwicherButton->GetComponent<RectTransform>()->SetAnchoredPosition({-120, -40});
    settings->FK = MakeButton("FK", panel);
    settings->moreGame = MakeButton("MoreGame", panel);
    manager->_setting = panel;
    return settings;
  }
  // Activates the panel and runs a frame, so that work done on enabling and work left to the first
  // update are both finished before the checks.
  void Show(Component* panel) {
    panel->GetGameObject()->SetActive(true);
    Frames(1);
  }
  void Hide(Component* panel) {
    panel->GetGameObject()->SetActive(false);
    Frames(1);
  }

  // The fakes are members held by value, so they exist before the constructor body creates the
  // components that talk to them. The pointers below refer to objects owned by the scene.
  test::FakeChannelSdk channel;
  test::FakePublishingSdk publishing;
  DNQXManager* bridge = nullptr;
  GameManager* manager = nullptr;
  GameplayHaptic* haptic = nullptr;
  ASMRSwicher* switcher = nullptr;
  AudioSource* ambienceSource = nullptr;
  Oil* oil = nullptr;
};

// --- Settings ---

TEST_F(SidePanelsTest, TheSwitchesAreStoredAppliedAndReadAgainByTheNextScene) {
  Settings* settings = BuildSettings();
  // Establishes that the ambience was playing, so its silence later can be put down to the switch.
  ASSERT_TRUE(ambienceSource->IsPlaying());
  Show(settings);
  // Neither setting has been stored yet, so both switches show the default, which is on.
  EXPECT_TRUE(On(settings->soundSwicherButton.Get()));
  EXPECT_TRUE(On(settings->hapticSwicherButton.Get()));

  settings->soundSwicherButton->Press();
  settings->hapticSwicherButton->Press();
  EXPECT_EQ(keys::kSound.Get(), 0);
  EXPECT_EQ(keys::kHaptic.Get(), 0);
  EXPECT_FALSE(On(settings->soundSwicherButton.Get()));
  EXPECT_FALSE(On(settings->hapticSwicherButton.Get()));
  EXPECT_FALSE(ambienceSource->IsPlaying());
  // Recording starts after the switch presses, so the list holds nothing but what PlayHaptic
  // causes.
  auto recording = Haptics::Record();
  haptic->PlayHaptic(HapticType::Big);
  EXPECT_TRUE(recording->Calls().empty()) << "vibration is off";

  // The next scene's switcher reads the stored settings when it starts.
  GameObject::Destroy(GameObject::Find("Manager"));
  GameObject::Destroy(GameObject::Find("Ambience"));
  // Hide runs a frame, which lets the old manager and ambience go before objects with the same
  // names are built. The settings panel itself survives the change.
  Hide(settings);
  BuildManager();
  Frames(1);
  EXPECT_FALSE(ambienceSource->IsPlaying());
  EXPECT_FALSE(haptic->canPlay);
  Show(settings);
  EXPECT_FALSE(On(settings->soundSwicherButton.Get()));
  // The same panel now has to reach the new manager's switcher, so these presses also show that it
  // does not hold on to the destroyed one.
  settings->soundSwicherButton->Press();
  settings->hapticSwicherButton->Press();
  EXPECT_TRUE(ambienceSource->IsPlaying());
  EXPECT_TRUE(haptic->canPlay);
  EXPECT_EQ(keys::kSound.Get(), 1);
  EXPECT_EQ(keys::kHaptic.Get(), 1);
}

TEST_F(SidePanelsTest, TheSettingsPanelTakesTheMessageAdAndSetsUpTheChannelButtonsOnce) {
  Settings* settings = BuildSettings();
  // The second showing proves that the ad swap happens each time the panel opens, not just the
  // first time.
  for (int showing = 0; showing < 2; ++showing) {
    Show(settings);
    EXPECT_THAT(channel.closed, Contains("mini_video"));
    EXPECT_THAT(channel.opened, Contains("load_msg"));
    EXPECT_TRUE(settings->FK->GetGameObject()->ActiveSelf()) << "feedback shows on vivo";
    EXPECT_FALSE(settings->moreGame->GetGameObject()->ActiveSelf());
    // Cleared between showing and hiding, so a call logged by one half cannot satisfy the checks
    // of the other.
    channel.opened.clear();
    channel.closed.clear();
    Hide(settings);
    EXPECT_THAT(channel.closed, Contains("load_msg"));
    EXPECT_THAT(channel.opened, Contains("mini_video")) << "the idle menu's native ad is back";
    channel.opened.clear();
    channel.closed.clear();
  }
  // One listener per switch however often the panel was shown.
  settings->GetGameObject()->SetActive(true);
  // This is the third showing. One listener turns the stored 1 into 0, while a second one would
  // flip it back to 1.
  settings->soundSwicherButton->Press();
  EXPECT_EQ(keys::kSound.Get(), 0);
}

TEST_F(SidePanelsTest, OnAndroidTheVibrationSwitchGoesAndVibrationStaysOff) {
  // Set before the panel is first shown, because the layout for the platform is decided while it
  // is being shown.
  Device::SetPlatform(RuntimePlatform::Android);
  Settings* settings = BuildSettings();
  Show(settings);
  EXPECT_FALSE(settings->hapticSwicherButton->GetGameObject()->ActiveSelf());
  const glm::vec2 sound =
      settings->soundSwicherButton->GetComponent<RectTransform>()->AnchoredPosition();
  // The sound switch goes from x = -120 to 0 and keeps its height of -40.
  EXPECT_EQ(sound, glm::vec2(0, -40)) << "the sound switch moves to the middle";
  EXPECT_EQ(keys::kHaptic.Get(), 0);
  // The zero is written to the store and not just applied to the running component, so a later
  // scene would read vibration as off.
  EXPECT_TRUE(keys::kHaptic.Exists());
  EXPECT_FALSE(haptic->canPlay);
}

TEST_F(SidePanelsTest, OpeningAShopContainerClosesTheSettingsPanel) {
  Settings* settings = BuildSettings();
  auto* button =
      MakeButton("SettingsButton", nullptr)->GetGameObject()->AddComponent<SettingsButton>();
  button->SettingsScreen = settings->GetGameObject();
  int told = 0;
  Connection heard = MessageCenter::Instance()->OnSettingsShow.Connect([&] { ++told; });
  Frames(1);
  button->OnShowClick();
  // No frame runs between the click and the checks, so the panel must open and the message must go
  // out within the click itself.
  EXPECT_TRUE(settings->GetGameObject()->ActiveSelf());
  EXPECT_EQ(told, 1);
  button->OnHideClick();
  EXPECT_FALSE(settings->GetGameObject()->ActiveSelf());
}

// --- The exit panel ---

TEST_F(SidePanelsTest, TheExitPanelStopsGameTimeUntilCancelledAndSureQuits) {
  GameObject* panel = Rect("ExitPanel");
  panel->SetActive(false);
  // The script is given no button references, so the names and the nesting under bg are what
  // connect it to its buttons. The children exist before the component is added.
  GameObject* bg = Rect("bg", panel);
  Button* sure = MakeButton("sure", bg);
  Button* cancel = MakeButton("cancel", bg);
  panel->AddComponent<ExitPanelScript>();
  bridge->m_exitPanel = panel;
  KeyValueStore::SetInt(keys::kIsNewUser.Name(), 0);  // interstitials may open
  int ticks = 0;
  manager->InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++ticks; });

  // The first round has the channel's own dialog, which keeps the game's panel hidden. The second
  // has none, so the panel opens and stays open for the checks after the loop.
  for (const bool exitDialog : {true, false}) {
    SCOPED_TRACE(exitDialog ? "the channel's exit dialog" : "the game's exit panel");
    channel.exitDialog = exitDialog;
    InputFeed::KeyPress(Key::Back);
    Frames(2);
    EXPECT_EQ(panel->ActiveSelf(), !exitDialog);
  }
  // Two back presses opened one dialog, so the second round did not try the channel's dialog
  // again.
  EXPECT_EQ(channel.exitDialogsOpened, 1);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_THAT(channel.opened, Contains("exit_game"));
  EXPECT_THAT(channel.opened, Contains("load_msg"));
  // At normal speed two seconds would bring about 20 calls at one every 0.1 s. With the time scale
  // at zero the count must not move.
  const int before = ticks;
  Seconds(2.0);
  EXPECT_EQ(ticks, before) << "scheduled calls wait while the panel shows";
  channel.opened.clear();
  cancel->Press();
  Frames(1);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_THAT(channel.opened, Contains("mini_video")) << "the idle menu's native ad is back";
  // With time running again, the repeating call carries on without being scheduled anew.
  Seconds(1.0);
  EXPECT_GT(ticks, before);

  // The channel still has no exit dialog, so this brings the game's panel back after the cancel
  // and gives the sure button a panel to act from.
  bridge->OnBackKey();
  sure->Press();
  EXPECT_EQ(channel.exits, 1);
}

// --- Add money ---

TEST_F(SidePanelsTest, AddMoneyGrantsOneThousandOnceAndOnlyForAWatchedVideo) {
  struct Case {
    const char* name;
    const char* channelName;
    bool ready;
    int result;
    float money;
    bool closes;
  };
  // The "not ready" case would report a completed video, so its zero comes from the missing video
  // and not from the result. The "ad-free build" case has no video either, yet it grants the money
  // because of its channel name.
  const Case cases[] = {
      {"watched", "vivo", true, kAdCompleted, 1000.0f, true},
      {"closed early", "vivo", true, kAdClosedEarly, 0.0f, false},
      {"failed", "vivo", true, kAdFailed, 0.0f, false},
      {"not ready", "vivo", false, kAdCompleted, 0.0f, false},
      {"ad-free build", "sucai", false, kAdCompleted, 1000.0f, true},
  };
  GameObject* panel = Rect("AddMoney");
  panel->SetActive(false);
  auto* addMoney = panel->AddComponent<AddMoney>();
  manager->addMoney = panel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the money of the previous case so that each expected balance starts from zero. That
    // also removes the returning-player key, which is why it is stored again.
    store->RemoveAll();
    KeyValueStore::SetInt(keys::kFirst.Name(), 1);
    channel.channel = c.channelName;
    channel.ready.clear();
    if (c.ready) channel.ready.insert("home_mfzs");
    channel.videoResult = c.result;
    Show(addMoney);
    addMoney->OnClickAdd();
    channel.FinishVideos();
    // The second answer must find nothing left to reward: a watched video leaves 1000, not 2000.
    channel.FinishVideos();  // an SDK that answers twice
    EXPECT_EQ(Wallet::Money(), c.money);
    EXPECT_EQ(panel->ActiveSelf(), !c.closes);
    if (c.ready) {
      EXPECT_THAT(channel.opened, Contains("home_mfzs"));
    }
    // Closes the panel in the cases that left it open, so the next Show really enables it again.
    addMoney->OnClickClose();
  }
  EXPECT_FALSE(panel->ActiveSelf());
}

// --- Add fuel ---

TEST_F(SidePanelsTest, AddFuelAddsAFifthOfATenthOfWhatIsLeftWithoutACap) {
  GameObject* panel = Rect("AddOil");
  panel->SetActive(false);
  auto* addOil = panel->AddComponent<AddOilPanel>();
  addOil->buttonAdd = MakeButton("Add", panel);
  addOil->buttonClose = MakeButton("Close", panel)->GetGameObject();
  oil->MaxOil = 100.0f;
  // The gain is 5% of the fuel left: 50 becomes 52.5, and 99 becomes 103.95, past MaxOil of 100.
  // An empty tank gains nothing, since 5% of zero is zero.
  for (const auto& [left, after] : {std::pair{50.0f, 52.5f}, {99.0f, 103.95f}, {0.0f, 0.0f}}) {
    SCOPED_TRACE(left);
    oil->CurrentOilValue = left;
    Show(addOil);
    addOil->OnClickAdd();
    EXPECT_FLOAT_EQ(oil->CurrentOilValue, after);
    // Adding fuel also closes the panel, so each round starts with a fresh showing.
    EXPECT_FALSE(panel->ActiveSelf());
  }
}

TEST_F(SidePanelsTest, AddFuelShowsItsCloseButtonAfterAnInterstitialInRealTime) {
  GameObject* panel = Rect("AddOil");
  panel->SetActive(false);
  auto* addOil = panel->AddComponent<AddOilPanel>();
  addOil->buttonAdd = MakeButton("Add", panel);
  addOil->buttonClose = MakeButton("Close", panel)->GetGameObject();
  KeyValueStore::SetInt(keys::kIsNewUser.Name(), 0);
  // Game time stands still from here on, so a delay measured in scaled time would never run out
  // and the checks below would fail.
  Time::SetTimeScale(0.0f);  // real time counts
  Show(addOil);
  EXPECT_FALSE(addOil->buttonClose->ActiveSelf());
  EXPECT_TRUE(addOil->buttonAdd->GetGameObject()->ActiveSelf());
  // The checks bracket two moments. The interstitial opens between 1.2 and 1.3 s after showing,
  // and the close button appears between 1.3 and 1.55 s.
  Seconds(1.2);
  EXPECT_THAT(channel.opened, Not(Contains("game_win")));
  Seconds(0.1);
  EXPECT_THAT(channel.opened, Contains("game_win"));
  EXPECT_FALSE(addOil->buttonClose->ActiveSelf());
  Seconds(0.25);
  EXPECT_TRUE(addOil->buttonClose->ActiveSelf());
}

// --- Try a skin ---

class WeaponTryTest : public SidePanelsTest {
 protected:
  WeaponTryTest() {
    GameObject* object = GameObject::Create("Inventory");
    inventory = object->AddComponent<InventoryManager>();
    for (const char* id : {"Default", "Gold"}) {
      Item skin;
      skin.ID = id;
      skin.Name = id;
      skin.Icon = std::string("skin_") + id;
      // Default is owned from the start, which leaves Gold as the one skin that can be offered and
      // makes the choice predictable.
      skin.UnlockedByDefault = std::string(id) == "Default";
      inventory->AllItems.push_back(skin);
    }
    // An unowned item of another type, there to show that the offer filters by type as well as by
    // ownership.
    Item upgrade;
    upgrade.ID = "Tank";
    upgrade.ItemType = ItemType::Upgrade;
    inventory->AllItems.push_back(upgrade);
    // Gives the inventory a frame to start with its full item list before an offer asks for a
    // skin.
    Frames(1);
    GameObject* panel = Rect("WeaponTry");
    panel->SetActive(false);
    offer = panel->AddComponent<WeaponTry>();
    offer->tryBtn = MakeButton("Try", panel)->GetGameObject();
    offer->closeBtn = MakeButton("Close", panel)->GetGameObject();
    offer->tryImg = Rect("Icon", panel)->AddComponent<UiImage>();
    offer->tryVideoImg = Rect("Video", offer->tryBtn.Get())->AddComponent<UiImage>();
    offer->tryName = Rect("Name", panel)->AddComponent<Text>();
    // Stands in for the code that puts the skin on the player; the recorded IDs show what was
    // applied and how often.
    offer->applySkin = [this](const Item& item) { worn.push_back(item.ID); };
    channel.ready.insert("fast_mfzs");
  }
  bool Shown() const { return offer->GetGameObject()->ActiveSelf(); }

  InventoryManager* inventory = nullptr;
  WeaponTry* offer = nullptr;
  std::vector<std::string> worn;
};

TEST_F(WeaponTryTest, TheFirstOfferIsFreeAndLaterOnesNeedTheVideo) {
  // A level other than zero makes the value stored by the first offer recognisable: kFirstOpenTry
  // must come out as 3.
  KeyValueStore::SetInt(keys::kLevel.Name(), 3);
  // Taken before the offer, because trying a skin must change neither what is equipped nor what is
  // owned.
  const std::string equipped = Wallet::Equipped(ItemType::Skin);
  offer->Show();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(offer->tyrItem->ID, "Gold") << "an unowned skin, never an upgrade";
  EXPECT_EQ(offer->tryImg->Sprite(), "skin_Gold");
  // The first offer has no way to be closed except by taking it; the later ones show the close
  // button.
  EXPECT_FALSE(offer->closeBtn->ActiveSelf());
  EXPECT_FALSE(offer->tryVideoImg->GetGameObject()->ActiveSelf());
  EXPECT_EQ(keys::kFirstOpenTry.Get(), 3);
  offer->OnClickTry();
  EXPECT_THAT(worn, ElementsAre("Gold"));
  EXPECT_TRUE(channel.opened.empty()) << "no video for the first offer";
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Wallet::Equipped(ItemType::Skin), equipped) << "the equipped skin stays";
  EXPECT_EQ(Wallet::ItemCount(*offer->tyrItem), 0) << "tried, not owned";

  // The video closed early comes first. It leaves the offer open with nothing applied, and
  // OnClickClose at the end of the round clears it away before the completed one.
  for (const int result : {kAdClosedEarly, kAdCompleted}) {
    SCOPED_TRACE(result);
    worn.clear();
    offer->Show();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(offer->closeBtn->ActiveSelf());
    EXPECT_TRUE(offer->tryBtn->ActiveSelf());
    EXPECT_TRUE(offer->tryVideoImg->GetGameObject()->ActiveSelf());
    channel.videoResult = result;
    offer->OnClickTry();
    channel.FinishVideos();
    EXPECT_THAT(channel.opened, Contains("fast_mfzs"));
    EXPECT_EQ(worn.size(), result == kAdCompleted ? 1u : 0u);
    EXPECT_EQ(Shown(), result != kAdCompleted);
    offer->OnClickClose();
  }
  EXPECT_EQ(keys::kFirstOpenTry.Get(), 3) << "written by the first offer only";
}

TEST_F(WeaponTryTest, NothingIsOfferedWithoutTheVideoAndNoUnownedSkinClosesAtOnce) {
  // Even the first offer, which plays no video, is withheld while none is ready. The key stays
  // unwritten, so that showing does not count as the first offer.
  channel.ready.clear();
  offer->Show();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(keys::kFirstOpenTry.Exists());
  channel.ready.insert("fast_mfzs");
  // With Gold owned as well, just the upgrade is left unowned, and that is never offered.
  Wallet::AddItem(*inventory->GetItem("Gold"));
  offer->Show();
  EXPECT_FALSE(Shown());
  // A click with no offer open must not apply the skin of an earlier one.
  offer->OnClickTry();
  EXPECT_TRUE(worn.empty());
}

// --- The connectivity watcher ---

TEST_F(SidePanelsTest, TheWatcherKeepsThePopUpHiddenPollingFasterWhileOffline) {
  GameObject* watcher = GameObject::Create("NoInternet");
  // Created under the watcher and with the expected name before the component is added, because
  // the component is given no reference to it.
  GameObject* popUp = Rect(NoInternetPopup::kPanelName, watcher);
  auto* popup = watcher->AddComponent<NoInternetPopup>();
  GameObject* second = GameObject::Create("NoInternet2");
  second->AddComponent<NoInternetPopup>();
  Frames(1);
  EXPECT_EQ(NoInternetPopup::instance.Get(), popup);
  EXPECT_EQ(GameObject::Find("NoInternet2"), nullptr) << "one per process";
  EXPECT_FALSE(popUp->ActiveSelf());

  Device::SetReachability(NetworkReachability::NotReachable);
  Seconds(1.05);
  EXPECT_TRUE(popup->_internetOff);
  // Shown by hand as a probe: the next poll hides it again, so the moment it disappears reveals
  // when the poll ran.
  popUp->SetActive(true);
  Seconds(1.0);
  EXPECT_FALSE(popUp->ActiveSelf()) << "offline: checked every second";
  Device::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  Seconds(1.0);
  EXPECT_FALSE(popup->_internetOff);
  popUp->SetActive(true);
  // The last poll fell within the previous second. Nothing may run during these 2.5 s, and the
  // further 0.6 s takes the wait past the 3 s interval.
  Seconds(2.5);
  EXPECT_TRUE(popUp->ActiveSelf()) << "online: every 3 s";
  Seconds(0.6);
  EXPECT_FALSE(popUp->ActiveSelf());
  // The instance is static, so the watcher is removed here and not left behind for another test.
  GameObject::Destroy(watcher);
  Frames(1);
}

// --- The money shortcut ---

TEST_F(SidePanelsTest, TenQuickClicksOfTheShortcutAddMoneyOnlyInADevelopmentBuild) {
  Settings* settings = BuildSettings();
  auto* cheat =
      MakeButton("Cheat", settings->GetGameObject())->GetGameObject()->AddComponent<MoneyCheat>();
  cheat->_settingsPanel = settings->GetGameObject();
  // The flag is static and depends on the build, so it is saved here and restored at the end. A
  // failed EXPECT does not stop the test, so the restore is still reached.
  const bool built = MoneyCheat::enabled;
  Show(settings);
  // The release round comes first and must add nothing, so the 8000 after the development round
  // comes from that round's ten clicks alone.
  for (const bool development : {false, true}) {
    SCOPED_TRACE(development ? "development build" : "release build");
    MoneyCheat::enabled = development;
    for (int i = 0; i < 10; ++i) cheat->ButtonClicked();
    EXPECT_EQ(Wallet::Money(), development ? 8000.0f : 0.0f);
  }
  for (int i = 0; i < 9; ++i) cheat->ButtonClicked();
  // Nine clicks, a pause and one more make ten in total, but the pause resets the count, so the
  // balance stays at 8000.
  Seconds(6.1);  // the count starts over
  cheat->ButtonClicked();
  EXPECT_EQ(Wallet::Money(), 8000.0f);
  Hide(settings);
  // Ten clicks would be enough for another 8000 if the panel were showing; while it is hidden they
  // add nothing.
  for (int i = 0; i < 10; ++i) cheat->ButtonClicked();
  EXPECT_EQ(Wallet::Money(), 8000.0f) << "only while the settings panel shows";
  MoneyCheat::enabled = built;
}

}  // namespace
}  // namespace dh
