// Scenario scripts: the whole script is checked before it runs, with the
// line of the first fault; a run ends with the first failing command.

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/scenario.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/joystick.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "platform/sdk/channel_sdk.h"
#include "sdk/sdk_fixture.h"
#include "support/test_engine.h"

namespace dh::app {
namespace {

// Takes the scenario language from script text to result code. ParseScenario turns a script into
// steps or an error that names a line, and RunScenario carries the steps out on a test engine,
// writing dumps to one stream and failure messages to another. The fixtures add what the commands
// act on: an in-memory store, a small interface with a joystick, or the channel SDK. A typical
// test sets up state directly, runs a short script, then compares the code, the streams, the frame
// count or the engine's state. Many scripts end with a frames command because raw input shows up
// only once a frame has run.
TEST(ScenarioParseTest, AFaultyLineIsReportedWithItsNumberAndNothingRuns) {
  struct Case {
    const char* script;
    int line;
  };
  const Case cases[] = {
      {"wait 1\nfly away\n", 2},                         // unknown command
      {"# comment\n\nwait\n", 3},                        // missing argument
      {"wait -1\n", 1},                                  // negative time
      {"wait soon\n", 1},                                // not a number
      {"frames 1.5\n", 1},                               // not a whole number
      {"frames 10 20\n", 1},                             // too many arguments
      {"dump everything\n", 1},                          // unknown dump
      {"wait 1\nframes 2\nexpect store Money\n", 3},     // no expected value
      {"expect weather sunny\n", 1},                     // unknown expectation
      {"touch press 1 2\n", 1},                          // unknown finger phase
      {"touch down 1\n", 1},                             // a point needs two numbers
      {"stick 1 1\n", 1},                                // longer than one
      {"key fly\n", 1},                                  // unknown key
      {"tap\n", 1},                                      // no path
      {"wait until\n", 1},                               // no condition
      {"wait until weather sunny\n", 1},                 // unknown condition
      {"wait until scene GamePlay timeout soon\n", 1},   // timeout not a number
      {"wait until scene GamePlay timeout 1e300\n", 1},  // past a day
      {"wait until store Level\n", 1},                   // the condition's own arguments
      {"expect store Level < high\n", 1},                // an order needs a number
      {"expect ui Canvas/Play shiny\n", 1},              // unknown interface state
      {"expect event self_start [1]\n", 1},              // a payload is an object
      {"expect game fuel.colour = red\n", 1},            // no such field
      {"expect game fuel.value 3\n", 1},                 // no comparison
      {"set store Level int 2.5\n", 1},                  // not a whole number
      {"set store Level int 3000000000\n", 1},           // past 32 bits
      {"set store Level double 2\n", 1},                 // unknown type
      {"set clock tomorrow\n", 1},                       // not a date and time
      {"set timescale -1\n", 1},                         // negative scale
      {"touch down 1 2 10\n", 1},                        // fingers 0 to 9
      {"touch cancel 1 2\n", 1},                         // cancel takes no point
      {"key back sideways\n", 1},                        // down or up
      {"focus maybe\n", 1},                              // lost or gained
      {"buy rockets\n", 1},                              // unknown upgrade
      {"wait 1e300\n", 1},                               // beyond any run's length
      {"frames 9223372036854775807\n", 1},               // likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ParsedScenario parsed = ParseScenario(c.script);
    EXPECT_TRUE(parsed.steps.empty());
    EXPECT_NE(parsed.error.find("scenario line " + std::to_string(c.line) + ":"), std::string::npos)
        << parsed.error;
  }
}

TEST(ScenarioParseTest, CommentsAndBlankLinesAreSkippedAndTextValuesKeepTheirBlanks) {
  const ParsedScenario parsed =
      ParseScenario("# setup\n  wait 0.5   # half a second\n\nexpect store Name \"a b\"\n");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_EQ(parsed.steps.size(), 2u);
  EXPECT_EQ(parsed.steps[0].line, 2);
  // Only the arguments are kept here; the command word and the trailing comment are gone.
  EXPECT_EQ(parsed.steps[0].words, (std::vector<std::string>{"0.5"}));
  EXPECT_EQ(parsed.steps[1].line, 4);
  // The command of this step is two words long, so the kind of expectation is not repeated among
  // its arguments.
  EXPECT_EQ(parsed.steps[1].command, "expect store");
  // The quotes are still there after parsing; they are dealt with when the step runs and the value
  // is compared.
  EXPECT_EQ(parsed.steps[1].rest, "Name \"a b\"");
}

// Puts an in-memory store behind the static KeyValueStore calls. Install gets a raw pointer while
// the member keeps ownership. The member is initialised before the constructor body and destroyed
// after the destructor body, so the installed pointer is cleared before the store goes away.
class ScenarioRunTest : public test::EngineTest {
 protected:
  ScenarioRunTest() { KeyValueStore::Install(store.get()); }
  ~ScenarioRunTest() override { KeyValueStore::Install(nullptr); }

  // A parse error fails the test but does not stop it, and the run then has no steps. The streams
  // are not cleared between runs, so a test that compares a whole message after an earlier failure
  // has to reset err first.
  int Run(const std::string& script) {
    const ParsedScenario parsed = ParseScenario(script);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    return RunScenario(*engine, parsed.steps, out, err);
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ScenarioRunTest, WaitAdvancesRealTimeInSixtiethsAndFramesCountsFrames) {
  EXPECT_EQ(Run("wait 0.5\nframes 3\n"), kScenarioPassed);
  // Half a second at 60 frames a second is 30 frames, and the 3 counted ones make 33.
  EXPECT_EQ(Time::FrameCount(), 33u);
}

TEST_F(ScenarioRunTest, DumpStorePrintsEveryKeyWithItsTypedValue) {
  KeyValueStore::SetInt("Level", 2);
  KeyValueStore::SetFloat("Money", 12.5f);
  KeyValueStore::SetString("Equiped_Skin", "Default");
  EXPECT_EQ(Run("dump store\n"), kScenarioPassed);
  // The keys come out in alphabetical order, not in the order they were written, and only the text
  // value is quoted.
  EXPECT_EQ(out.str(), "{\"Equiped_Skin\":\"Default\",\"Level\":2,\"Money\":12.5}\n");
}

TEST_F(ScenarioRunTest, DumpStoreShowsATextThatIsNotUtf8WithReplacementCharacters) {
  // The byte FF cannot occur in UTF-8, so both the dump and the failure message show U+FFFD, the
  // bytes EF BF BD, in its place. The expected zz is there only to force a mismatch and so get
  // that message.
  KeyValueStore::SetString("Name", "ab\xff");
  EXPECT_EQ(Run("dump store\nexpect store Name zz\n"), kScenarioExpectationFailed);
  EXPECT_EQ(out.str(), "{\"Name\":\"ab\xEF\xBF\xBD\"}\n");
  EXPECT_NE(err.str().find("is \"ab\xEF\xBF\xBD\""), std::string::npos) << err.str();
}

TEST_F(ScenarioRunTest, ExpectStoreComparesTypedValuesAndStopsAtTheFirstMismatch) {
  KeyValueStore::SetInt("Level", 2);
  // 0.1 has no exact binary form, and 0.1f widened to double differs from the double 0.1. The
  // script's 0.1 must still match, so a plain comparison in double would fail here.
  KeyValueStore::SetFloat("Money", 0.1f);
  KeyValueStore::SetString("Equiped_Skin", "Red Car");
  EXPECT_EQ(Run("expect store Level 2\nexpect store Money 0.1\n"
                "expect store Equiped_Skin \"Red Car\"\nexpect store Gems <absent>\n"),
            kScenarioPassed);
  EXPECT_EQ(Run("expect store Level 3\nframes 5\n"), kScenarioExpectationFailed);
  EXPECT_EQ(err.str(), "scenario line 1: store \"Level\" is 2, expected 3\n");
  EXPECT_EQ(Time::FrameCount(), 0u);  // nothing after the failure ran
  // Without an operator the type has to agree as well: 2.0 does not match the int 2, and on the
  // next line a missing key does not pass for 0.
  EXPECT_EQ(Run("expect store Level 2.0\n"), kScenarioExpectationFailed);
  EXPECT_EQ(Run("expect store Gems 0\n"), kScenarioExpectationFailed);
  EXPECT_EQ(Run("expect store Level <absent>\n"), kScenarioExpectationFailed);
}

// Order operators compare numbers across types, so the int 2 is below 2.5. A text value or an
// absent key fails the order comparisons tried here, as in Equiped_Skin > 1 and Gems > 0. Text may
// be given with or without quotes, even when it contains a blank.
TEST_F(ScenarioRunTest, ExpectStoreComparesWithEachOperator) {
  KeyValueStore::SetInt("Level", 2);
  KeyValueStore::SetFloat("Money", 12.5f);
  KeyValueStore::SetString("Equiped_Skin", "Red Car");
  struct Case {
    const char* line;
    bool holds;
  };
  const Case cases[] = {
      {"Level = 2", true},
      {"Level != 2", false},
      {"Level > 1", true},
      {"Level >= 3", false},
      {"Level < 2.5", true},
      {"Level <= 1", false},
      {"Money > 12.4", true},
      {"Money = 12.5", true},
      {"Money < 12", false},
      {"Equiped_Skin = Red Car", true},
      {"Equiped_Skin != \"Red Car\"", false},
      {"Equiped_Skin > 1", false},
      {"Gems = <absent>", true},
      {"Gems != <absent>", false},
      {"Level != <absent>", true},
      {"Gems > 0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(std::string("expect store ") + c.line + "\n"),
              c.holds ? kScenarioPassed : kScenarioExpectationFailed);
  }
  // The failing rows left their messages in err; it is emptied so that the next one can be
  // compared whole.
  err.str("");
  EXPECT_EQ(Run("expect store Level > 5\n"), kScenarioExpectationFailed);
  EXPECT_EQ(err.str(), "scenario line 1: store \"Level\" is 2, expected > 5\n");
}

TEST_F(ScenarioRunTest, SetStoreWritesTheTypedValueAndCommitsItBeforeTheNextFrame) {
  EXPECT_EQ(Run("set store Level int -3\nset store Money float 0.1\n"
                "set store Equiped_Skin text \"Red Car\"\nset store Name text a b\n"),
            kScenarioPassed);
  EXPECT_EQ(Time::FrameCount(), 0u);
  // No frame has run, so the commit must have come from the set command itself and not from some
  // later step of the engine.
  EXPECT_FALSE(store->HasPendingWrites());
  // Comparing typed values checks the stored type too: -3 as an int, 0.1 as a float, and the two
  // texts with their quotes removed and inner blanks kept.
  EXPECT_EQ(store->Snapshot(),
            (std::vector<std::pair<std::string, StoredValue>>{
                {"Equiped_Skin", "Red Car"}, {"Level", -3}, {"Money", 0.1f}, {"Name", "a b"}}));
}

TEST_F(ScenarioRunTest, WaitUntilRunsFramesTillTheConditionHoldsOrTheTimeoutEndsTheRun) {
  // A value the game writes after half a second.
  struct Writer : Component {};
  // The value arrives through the engine's own timer, so it can only appear if the wait really
  // runs frames.
  GameObject::Create("Writer")->AddComponent<Writer>()->Invoke(
      "write", 0.5f, [] { KeyValueStore::SetInt("Level", 4); });
  EXPECT_EQ(Run("wait until store Level = 4 timeout 2\n"), kScenarioPassed);
  // 0.5 s is 30 frames; the wait stops as soon as the value is there, well short of the 120 frames
  // that the 2 s timeout allows.
  EXPECT_EQ(Time::FrameCount(), 30u);
  EXPECT_EQ(Run("wait until store Level = 4\n"), kScenarioPassed);  // holds: no frame
  EXPECT_EQ(Time::FrameCount(), 30u);
  EXPECT_EQ(Run("wait until store Level > 4 timeout 0.5\nframes 1\n"), kScenarioExpectationFailed);
  // The timeout of 0.5 s adds 30 frames to the 30 already run. A count of 61 would mean that the
  // frames command after the failed wait had run as well.
  EXPECT_EQ(Time::FrameCount(), 60u);
  EXPECT_EQ(err.str(), "scenario line 1: waited 0.5 s: store \"Level\" is 4, expected > 4\n");
}

TEST(ScenarioParseTest, AByteOrderMarkBeforeTheFirstLineIsNoCommand) {
  // The last hex escape ends at the w, which is no hex digit. A command starting with a letter
  // from a to f would be swallowed by the escape and need a split literal.
  const ParsedScenario parsed = ParseScenario("\xEF\xBB\xBFwait 1\n");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_EQ(parsed.steps.size(), 1u);
  EXPECT_EQ(parsed.steps[0].command, "wait");
}

TEST_F(ScenarioRunTest, AScriptThatCannotBeReadIsMalformedWithTheReason) {
  // The three paths fail in different ways: nothing to open, something that is not a regular file,
  // and data without an end, which only a size limit can stop.
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {
      {"/nonexistent/script.txt", "No such file"},
      {"/tmp", "directory"},
      {"/dev/zero", "larger than"},  // never ends: refused at the limit
  };
  for (const auto& c : cases) {
    err.str("");
    EXPECT_EQ(RunScenarioFile(*engine, c.path, out, err), kScenarioMalformed) << c.path;
    EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
  }
  EXPECT_EQ(Time::FrameCount(), 0u);
}

// A menu with a play button and a hidden panel, and a fixed joystick.
class ScenarioInputTest : public ScenarioRunTest {
 protected:
  // Positions are fractions of a 720 by 1280 reference area with y pointing up. Play's point is
  // therefore 0.5 * 720 = 360 and 0.8 * 1280 = 1024, the spot the touch tests press. Shop and
  // Panel are there to be refused: one is shown but not interactable, the other inactive.
  ScenarioInputTest() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* menu = GameObject::Create("Menu", canvas);
    menu->AddComponent<RectTransform>()->Stretch();
    GameObject* play = GameObject::Create("Play", menu);
    play->AddComponent<RectTransform>()->Place({0.5f, 0.8f}, {200, 100});
    play->AddComponent<UiImage>();
    play->AddComponent<Button>()->OnClick.AddListener([this] { ++plays; });
    GameObject* label = GameObject::Create("Label", play);
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->SetText("Play");
    GameObject* shop = GameObject::Create("Shop", menu);
    shop->AddComponent<RectTransform>()->Place({0.5f, 0.6f}, {200, 100});
    shop->AddComponent<UiImage>();
    shop->AddComponent<Button>()->SetInteractable(false);
    GameObject::Create("Panel", menu)->SetActive(false);
    Joystick::Look look;
    look.Diameter = 200;
    look.FixedPosition = {0, 300};
    GameObject* steering = GameObject::Create("Steering", canvas);  // the lower third
    // The area ends at 0.33 * 1280 = 422.4, far below both buttons, so a press on Play does not
    // land on the joystick.
    steering->AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0.33f});
    joystick = Joystick::Create(steering, JoystickMode::Fixed, look);
    Frames(1);
  }
  int plays = 0;
  Joystick* joystick = nullptr;
};

TEST_F(ScenarioInputTest, TapClicksByPathAndAnObjectThatCannotBeTappedEndsTheRun) {
  EXPECT_EQ(Run("tap Canvas/Menu/Play\nframes 1\n"), kScenarioPassed);
  EXPECT_EQ(plays, 1);
  // The three reasons for refusal are an object that does not exist, one that is hidden and one
  // that is not interactable. All give the same code.
  for (const char* path : {"Canvas/Menu/Nothing", "Canvas/Menu/Panel", "Canvas/Menu/Shop"}) {
    SCOPED_TRACE(path);
    err.str("");
    EXPECT_EQ(Run(std::string("frames 1\ntap ") + path + "\n"), kScenarioUiUnavailable);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(err.str().rfind(std::string("scenario line 2: tap ") + path + ": ", 0), 0u)
        << err.str();
  }
  EXPECT_EQ(plays, 1);
}

TEST_F(ScenarioInputTest, TouchAndKeyReachTheRawInputInTheNextFrame) {
  EXPECT_EQ(Run("touch down 360 1024\nkey back\nframes 1\n"), kScenarioPassed);
  ASSERT_EQ(Input::TouchCount(), 1);
  // Scripts give points in reference pixels while Input reports screen pixels, so the expected
  // point is converted first.
  EXPECT_EQ(Input::GetTouch(0).Position, Ui::ReferenceToScreen({360, 1024}));
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  // A press alone is no click; the button reacts on release.
  EXPECT_EQ(plays, 0);
  // The finger from the earlier run is still down, so input state outlives a single script and
  // this one can end the press.
  EXPECT_EQ(Run("touch up 360 1024\nframes 1\n"), kScenarioPassed);
  EXPECT_EQ(plays, 1);  // down and up on the play button: a click
}

TEST_F(ScenarioInputTest, TouchTapsAtOncePerFingerAndKeysGoDownAndUpApart) {
  EXPECT_EQ(Run("touch tap 360 1024\n"), kScenarioPassed);
  EXPECT_EQ(plays, 1);  // routed at once, as tap PATH does
  EXPECT_EQ(Run("frames 1\ntouch down 360 1024 3\ntouch cancel 3\nframes 1\n"), kScenarioPassed);
  EXPECT_EQ(plays, 1);  // a cancelled press is no click
  // The cancelled touch is still listed in the frame that delivers it, with its own finger number
  // and phase.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);
  // Two frames pass so that the key is seen as held and not merely as just pressed.
  EXPECT_EQ(Run("key space down\nframes 2\n"), kScenarioPassed);
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_EQ(Run("key space up\nframes 1\n"), kScenarioPassed);
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
}

TEST_F(ScenarioInputTest, ExpectUiChecksVisibilityTheInteractableFlagAndTexts) {
  const char* holding[] = {
      "Canvas/Menu/Play visible",         "Canvas/Menu/Panel hidden",
      "Canvas/Menu/Play interactable",    "Canvas/Menu/Shop not-interactable",
      "Canvas/Menu/Play/Label text Play", "Canvas/Menu/Play/Label text \"Play\"",
  };
  for (const char* line : holding)
    EXPECT_EQ(Run(std::string("expect ui ") + line + "\n"), kScenarioPassed) << line;
  struct Failing {
    const char* line;
    int code;
    const char* message;
  };
  // Two codes are told apart: an object in the wrong state, or without the text asked for, is a
  // failed expectation, while a path that leads to no object is unavailable.
  const Failing failing[] = {
      {"Canvas/Menu/Panel visible", kScenarioExpectationFailed,
       "Canvas/Menu/Panel is hidden, expected visible"},
      {"Canvas/Menu/Shop interactable", kScenarioExpectationFailed,
       "Canvas/Menu/Shop is not interactable, expected interactable"},
      {"Canvas/Menu/Play/Label text Go", kScenarioExpectationFailed,
       "Canvas/Menu/Play/Label reads \"Play\", expected \"Go\""},
      {"Canvas/Menu text Play", kScenarioExpectationFailed, "Canvas/Menu has no text"},
      {"Canvas/Menu/Nothing visible", kScenarioUiUnavailable, "no object Canvas/Menu/Nothing"},
  };
  for (const Failing& f : failing) {
    err.str("");
    EXPECT_EQ(Run(std::string("expect ui ") + f.line + "\n"), f.code) << f.line;
    EXPECT_EQ(err.str(), std::string("scenario line 1: ") + f.message + "\n");
  }
}

TEST_F(ScenarioInputTest, StickHoldsTheJoystickUntilReleased) {
  EXPECT_EQ(Run("stick 0.5 0\nframes 1\n"), kScenarioPassed);
  EXPECT_NEAR(joystick->Direction().x, 0.5f, 1e-3f);
  EXPECT_NEAR(joystick->Direction().y, 0.0f, 1e-3f);
  // Each stick command replaces the direction held before it; nothing has to be released in
  // between.
  EXPECT_EQ(Run("stick 0 -1\nframes 1\n"), kScenarioPassed);
  EXPECT_NEAR(joystick->Direction().y, -1.0f, 1e-3f);
  EXPECT_EQ(Run("stick 0 0\nframes 1\n"), kScenarioPassed);
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
  // A zero stick lets go of the joystick and does not just hold it at the centre.
  EXPECT_FALSE(joystick->IsHeld());
  // With its object inactive the joystick cannot be used, and the command ends the run just as a
  // tap on a hidden object does.
  joystick->GetGameObject()->SetActive(false);
  EXPECT_EQ(Run("stick 1 0\n"), kScenarioUiUnavailable);
}

TEST_F(ScenarioInputTest, DumpUiPrintsTheObjectAndItsChildren) {
  EXPECT_EQ(Run("dump ui Canvas/Menu\n"), kScenarioPassed);
  // One JSON object to a line, each parent before its children and siblings in the order they were
  // created. The interactable field appears for the buttons and the text field for the label;
  // inactive objects are listed too.
  EXPECT_EQ(
      out.str(),
      "{\"path\":\"Canvas/Menu\",\"active\":true,\"shown\":true}\n"
      "{\"path\":\"Canvas/Menu/Play\",\"active\":true,\"shown\":true,\"interactable\":true}\n"
      "{\"path\":\"Canvas/Menu/Play/Label\",\"active\":true,\"shown\":true,\"text\":\"Play\"}\n"
      "{\"path\":\"Canvas/Menu/Shop\",\"active\":true,\"shown\":true,\"interactable\":false}\n"
      "{\"path\":\"Canvas/Menu/Panel\",\"active\":false,\"shown\":false}\n");
  EXPECT_EQ(Run("dump ui Canvas/Nope\n"), kScenarioUiUnavailable);
}

TEST_F(ScenarioInputTest, DumpLayoutGivesTheRectangleInReferencePixelsAndTheColour) {
  Ui::FindPath("Canvas/Menu/Play")->GetComponent<UiImage>()->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
  EXPECT_EQ(Run("dump layout Canvas/Menu/Play\ndump layout Canvas/Menu\n"), kScenarioPassed);
  // Play's rectangle follows from its placement: 360 less and plus 100 gives 260 to 460.
  // Vertically the fraction 0.8 also applies within the button, so 1024 less 80 and plus 20 gives
  // 944 to 1044. Menu is stretched over the whole area and has no image, so it prints no colour.
  EXPECT_EQ(out.str(),
            "{\"path\":\"Canvas/Menu/Play\",\"shown\":true,\"rect\":[260.0,944.0,460.0,1044.0],"
            "\"colour\":[1.0,0.5,0.0,1.0]}\n"
            "{\"path\":\"Canvas/Menu\",\"shown\":true,\"rect\":[0.0,0.0,720.0,1280.0]}\n");
  EXPECT_EQ(Run("dump layout Canvas/Menu/Nothing\n"), kScenarioUiUnavailable);
}

class ScenarioSdkTest : public test::SdkTest {
 protected:
  // Does the same as Run in ScenarioRunTest; it is repeated because this fixture derives from
  // SdkTest and shares no base here that offers it.
  int Run(const std::string& script) {
    const ParsedScenario parsed = ParseScenario(script);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    return RunScenario(*engine, parsed.steps, out, err);
  }
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ScenarioSdkTest, SdkChangesASettingAndDumpEventsPrintsWhatTheGameSent) {
  // ChannelSdk::Get() is dereferenced on the next line without a check, so the SDK has to be
  // installed first.
  Install();
  ChannelSdk::Get()->SendCustomEvent("self_start", {{"level", "1"}});
  EXPECT_EQ(Run("sdk channel oppo\ndump events\n"), kScenarioPassed);
  EXPECT_EQ(ChannelSdk::Get()->Channel(), "oppo");
  EXPECT_NE(out.str().find("self_start"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().back(), '\n');
}

TEST_F(ScenarioSdkTest, ExpectEventMatchesNameAndExactPayloadInSendingOrder) {
  Install();
  ChannelSdk::Get()->SendCustomEvent("self_start", {{"level", "1"}, {"start", "1"}});
  ChannelSdk::Get()->SendCustomEvent("app_home_show", {});
  ChannelSdk::Get()->SendCustomEvent("self_start", {{"level", "1"}, {"start", "2"}});
  // Each match moves the search past the line it found: start 1 is taken first, then
  // app_home_show, and the last expectation finds the self_start with start 2. Without a payload
  // the name alone decides.
  EXPECT_EQ(Run("expect event self_start {\"level\":\"1\",\"start\":\"1\"}\n"
                "expect event app_home_show {}\n"
                "expect event self_start\n"),
            kScenarioPassed);
  struct Case {
    const char* line;
    const char* message;
  };
  const Case failing[] = {
      // Keys in another order are another payload.
      {"self_start {\"start\":\"1\",\"level\":\"1\"}",
       "no event \"self_start\" with {\"start\":\"1\",\"level\":\"1\"}; the latest was "
       "{\"level\":\"1\",\"start\":\"2\"}"},
      {"level_finished", "no event \"level_finished\""},
  };
  for (const Case& c : failing) {
    err.str("");
    EXPECT_EQ(Run(std::string("expect event ") + c.line + "\n"), kScenarioExpectationFailed);
    EXPECT_EQ(err.str(), std::string("scenario line 1: ") + c.message + "\n");
  }
  // One run passes over each line once: the first app_home_show is taken.
  EXPECT_EQ(Run("expect event app_home_show\nexpect event app_home_show\n"),
            kScenarioExpectationFailed);
  EXPECT_NE(err.str().find("after the last one matched"), std::string::npos) << err.str();
}

// The journal keeps only its latest lines; a match counts lines as sent, so
// lines sent after the journal dropped older ones are still found.
TEST_F(ScenarioSdkTest, ExpectEventFindsLinesSentAfterTheJournalDroppedOlderOnes) {
  Install();
  // Fills the journal to its limit, so the next event already pushes out the oldest filler.
  for (size_t i = 0; i < sdk::EventJournal::kDefaultMaxLines; ++i)
    ChannelSdk::Get()->SendCustomEvent("filler", {});
  ChannelSdk::Get()->SendCustomEvent("app_home_show", {});
  struct Sender : Component {};
  // Sent 0.1 s into the 0.2 s wait, so between the two expectations. With N lines kept,
  // app_home_show sits at index N - 1, and self_start takes that same index once another filler is
  // dropped. A search that remembered an index would skip it.
  GameObject::Create("Sender")->AddComponent<Sender>()->Invoke("send", 0.1f, [] {
    ChannelSdk::Get()->SendCustomEvent("self_start", {{"level", "1"}});
  });
  EXPECT_EQ(Run("expect event app_home_show\n"
                "wait 0.2\n"
                "expect event self_start {\"level\":\"1\"}\n"),
            kScenarioPassed)
      << err.str();
}

TEST_F(ScenarioSdkTest, ASettingTheStandInsRefuseIsAMalformedLine) {
  Install();
  // The parser lets this key through, and Run would report it otherwise. The refusal comes only
  // when the step runs, after one frame, yet the result is malformed and not a failed expectation.
  EXPECT_EQ(Run("frames 1\nsdk nosuch.key 5\n"), kScenarioMalformed);
  EXPECT_EQ(err.str().rfind("scenario line 2: sdk nosuch.key:", 0), 0u) << err.str();
}

}  // namespace
}  // namespace dh::app
