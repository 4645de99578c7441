// Raw input's frame semantics, the device settings, and the on-screen joystick.

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/joystick.h"
#include "platform/engine/ui.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;

// Feeds raw key and pointer events, runs frames and checks what the input queries and the joystick
// report. Fed events wait for the next frame, so a feed is followed by Frames before its effect is
// read; the joystick helpers Press and Drag bundle the two. The joystick tests go through both
// modes in one loop, building a new canvas per pass and hiding or destroying it at the end so that
// the next pass starts clean.
class InputTest : public EngineTest {};

TEST_F(InputTest, KeysAndTouchesReadAsDownForExactlyTheFrameAfterTheyWereFed) {
  // KeyPress is a press and a release together, so Back reads as down and up in the same frame. L
  // gets a press alone and stays held.
  InputFeed::KeyPress(Key::Back);
  InputFeed::KeyDown(Key::L);
  EXPECT_FALSE(Input::GetKeyDown(Key::Back));  // not before the next frame
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_TRUE(Input::GetKeyUp(Key::Back));
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
  EXPECT_FALSE(Input::GetKeyDown(Key::O));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Back));
  EXPECT_FALSE(Input::GetKeyDown(Key::L));
  // The down edge lasts one frame, but the key counts as held until a release is fed.
  EXPECT_TRUE(Input::GetKey(Key::L));
  EXPECT_EQ(KeyFromName("escape"), Key::Back);
  EXPECT_EQ(KeyFromName("O"), Key::O);

  InputFeed::PointerDown({100, 200});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
  // A single finger also reads as mouse button 0, and its position as the mouse position.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  InputFeed::PointerMove({110, 230});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
  // Measured from the previous frame: (110, 230) - (100, 200) = (10, 30).
  EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(10, 30));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(110, 230));
  // No event is fed for this frame, which is what makes the touch stationary.
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
  InputFeed::PointerUp({110, 230});
  Frames(1);
  // A lifted finger is still listed for one frame as Ended and is dropped in the next.
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, DeviceSettingsAreSettableAndLocalesNameLanguages) {
  Device::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(Device::Platform(), RuntimePlatform::Android);
  Device::SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
  Device::SetLanguage(SystemLanguage::Russian);
  EXPECT_EQ(Device::Language(), SystemLanguage::Russian);
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // Both "_" and "-" separate the parts. Chinese needs more than the language code: CN selects
  // simplified, Hant traditional. "iw" is the older code for Hebrew, and an unknown code such as
  // "xx" gives Unknown.
  const Case cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
      {"iw_IL", SystemLanguage::Hebrew},
      {"en", SystemLanguage::English},
      {"C", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
  // Names match whatever their case.
  EXPECT_EQ(Device::LanguageFromName("chinesesimplified"), SystemLanguage::ChineseSimplified);
}

class JoystickTest : public EngineTest {
 protected:
  Joystick* Make(JoystickMode mode) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Joystick::Look look;
    look.Diameter = 200;  // radius 100 reference pixels = 100 screen pixels at 720 x 1280
    // Measured from the middle of the bottom edge: on a 720 wide screen x is 720 / 2 + 0 = 360, so
    // the circle is centred at (360, 300).
    look.FixedPosition = {0, 300};
    return Joystick::Create(canvas, mode, look);
  }
  void Press(glm::vec2 at) {
    InputFeed::PointerDown(at);
    Frames(1);
  }
  void Drag(glm::vec2 to) {
    InputFeed::PointerMove(to);
    Frames(1);
  }
};

TEST_F(JoystickTest, DirectionIsTheFingersOffsetInRadiiClampedToLengthOne) {
  for (JoystickMode mode : {JoystickMode::Fixed, JoystickMode::Floating}) {
    Joystick* stick = Make(mode);
    GameObject* background = stick->Background()->GetGameObject();
    // The floating circle stays hidden until a finger lands; the fixed one is always on show.
    EXPECT_EQ(background->ActiveSelf(), mode == JoystickMode::Fixed);
    // The fixed circle is centred at (360, 300); the floating one under the finger.
    const glm::vec2 centre =
        mode == JoystickMode::Fixed ? glm::vec2(360, 300) : glm::vec2(200, 500);
    Press(centre);
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    struct Case {
      glm::vec2 offset;
      glm::vec2 direction;
    };
    // Offsets are divided by the radius of 100. (300, 400) is 500 long, or five radii, so it is
    // scaled back to length one as (0.6, 0.8); (-30, 40) lies inside the circle and becomes (-0.3,
    // 0.4).
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}},
        {{0, -100}, {0, -1}},
        {{300, 400}, {0.6f, 0.8f}},  // clamped
        {{-30, 40}, {-0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
      Drag(centre + c.offset);
      EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-5f);
      EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-5f);
      // The small slack allows for rounding when a clamped vector's length is computed.
      EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-6f);
    }
    // The handle travels at most one radius.
    Drag(centre + glm::vec2(0, 500));
    EXPECT_NEAR(stick->Handle()->AnchoredPosition().y, 100.0f, 1e-4f);
    InputFeed::PointerUp(centre);
    Frames(1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(background->ActiveSelf(), mode == JoystickMode::Fixed);
    // Hides this pass's whole canvas, so its stick can't take the touch meant for the next one.
    stick->GetGameObject()->GetTransform()->Root()->GetGameObject()->SetActive(false);
  }
}

TEST_F(JoystickTest, HidingTheJoystickMidDragReturnsItToRest) {
  for (JoystickMode mode : {JoystickMode::Fixed, JoystickMode::Floating}) {
    Joystick* stick = Make(mode);
    stick->DeadZone = 0.2f;
    // The floating circle centres itself under this point, where the fixed one already is, so the
    // same coordinates serve both modes.
    Press({360, 300});
    // 10 pixels are 0.1 of the radius, below the dead zone of 0.2, so the direction stays zero.
    // The next drag of 100 pixels is a full radius.
    Drag({370, 300});
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));  // inside the dead zone
    Drag({460, 300});
    EXPECT_EQ(stick->Direction(), glm::vec2(1, 0));
    // The finger is still down, and the stick returns to rest at once, without waiting for a frame
    // or a release.
    stick->GetGameObject()->SetActive(false);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(stick->IsHeld());
    MoveDirectionRef ref(stick);
    // The reference follows the object's lifetime and not its visibility, so a hidden joystick
    // still counts as present.
    EXPECT_TRUE(ref);
    GameObject::Destroy(stick->GetTransform()->Root()->GetGameObject());
    // Lifts the finger so the next pass begins with no touch. The same frame completes the
    // destruction, after which the reference reads as absent and gives a zero direction.
    InputFeed::PointerUp({460, 300});
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Direction(), glm::vec2(0, 0));
  }
}

}  // namespace
}  // namespace dh
