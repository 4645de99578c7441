// Steering: the head's velocity from the direction source and the speed
// multiplier, tap steering towards the touched point of the tap plane with
// its arrival stop, missed rays, the guide line and the first-launch hint.

#include <memory>
#include <vector>

#include "gameplay/steering/control.h"
#include "gameplay/steering/tap_control.h"
#include "gameplay/steering/tap_control_panel.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/layers.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Puts a camera at z -10 in front of a thin trigger plate and checks how a pointer position ends
// up as the velocity of a gravity-free rigidbody. TapControl turns the touch into a target and
// then into a direction, and Control reads whichever MoveDirection was given to ReplaceJoystick
// and writes the velocity to the body given to SetHead. The tests share the fixture's pointers and
// step the engine with Frames or Seconds so that the components can react.
constexpr int kTapPlaneLayer = 9;

// Being a Component lets a test destroy this source along with its game object, and being a
// MoveDirection lets Control accept it in place of TapControl.
class FixedDirection final : public Component, public MoveDirection {
 public:
  glm::vec2 value{0.0f};
  glm::vec2 Direction() const override { return value; }
};

TEST(ControlVelocity, TheSpeedMultiplierOnlyEverSpeedsTheHeadUp) {
  struct Case {
    float multiplier;
    glm::vec2 expected;
  };
  // The direction (0.3, -0.4) at speed 2 gives (0.6, -0.8), and the multiplier 1.5 raises that to
  // (0.9, -1.2). Multipliers of 0.5 and 0 give the same result as 1, so a factor below 1 never
  // slows the head.
  const std::vector<Case> cases = {
      {1.0f, {0.6f, -0.8f}}, {1.5f, {0.9f, -1.2f}}, {0.5f, {0.6f, -0.8f}}, {0.0f, {0.6f, -0.8f}}};
  for (const Case& c : cases) {
    const glm::vec2 v = Control::Velocity({0.3f, -0.4f}, 2.0f, c.multiplier);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.multiplier;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.multiplier;
  }
}

class SteeringTest : public test::PlayerTest {
 protected:
  SteeringTest() {
    LayerMask::Define(kTapPlaneLayer, "TapPlane");
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera = eye->AddComponent<Camera>();
    plane = GameObject::Create("TapPlane");
    plane->SetLayer(kTapPlaneLayer);
    // The plate reaches 4 units to each side of the origin, so a touch at (2, 1) hits it and one
    // at (6, 6) passes beside it.
    plane->GetTransform()->SetLocalScale({8.0f, 8.0f, 0.1f});
    plane->AddComponent<BoxCollider>()->SetTrigger(true);
    GameObject* blocker = GameObject::Create("Block in front");  // rays see only the tap plane
    // This stands between the camera and the plate. A ray aimed at (2, 1, 0) crosses z -2 at (1.6,
    // 0.8), so a hit on the blocker would move the target well outside the 0.02 tolerance.
    blocker->GetTransform()->SetPosition({0.0f, 0.0f, -2.0f});
    blocker->GetTransform()->SetLocalScale(glm::vec3(20.0f, 20.0f, 0.1f));
    blocker->AddComponent<BoxCollider>();

    head = GameObject::Create("Head");
    body = head->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* manager = GameObject::Create("Manager");
    tap = manager->AddComponent<TapControl>();
    line = GameObject::Create("Guide line");
    GameObject::Create("Visible part", line);
    tap->wayTrajectory = line;
    tap->SetHeadPos(head->GetTransform());
    tap->tapControlChosen = true;
    // Set by hand here because no panel exists in the fixture; a press on TapControlPanel is what
    // sets it otherwise.
    tap->valid = true;
    tap->StartControl();
    control = manager->AddComponent<Control>();
    control->SetHead(body);
    control->ReplaceJoystick(tap);
  }

  // The result depends on where the camera is now, so a point has to be projected again after the
  // camera moves.
  glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  // Leaves the finger down. The pressed flag is set directly, in place of the panel, so a test
  // that lifts the finger must clear it as well.
  void Touch(glm::vec3 world) {
    InputFeed::PointerDown(Screen(world));
    tap->pressed = true;
    Frames(2);
  }

  Camera* camera = nullptr;
  GameObject* plane = nullptr;
  GameObject* head = nullptr;
  Rigidbody* body = nullptr;
  TapControl* tap = nullptr;
  Control* control = nullptr;
  GameObject* line = nullptr;
};

TEST_F(SteeringTest, TheHeadTravelsAtFullSpeedToTheTouchedPointAndStopsThere) {
  Touch({2.0f, 1.0f, 0.0f});
  EXPECT_NEAR(tap->currentTarget.x, 2.0f, 0.02f);
  EXPECT_NEAR(tap->currentTarget.y, 1.0f, 0.02f);
  InputFeed::PointerUp(Screen({2.0f, 1.0f, 0.0f}));
  tap->pressed = false;

  // The target stays after the finger is lifted; the head arrives and stops.
  float longest = 0.0f;
  // The limit of 300 frames makes a head that never arrives fail the checks below instead of
  // looping for ever.
  for (int frame = 0; frame < 300 && tap->Direction() != glm::vec2(0.0f); ++frame) {
    longest = std::max(longest, glm::length(tap->Direction()));
    Frames(1);
  }
  EXPECT_NEAR(longest, 1.0f, 1e-4f) << "tap steering always moves at full speed";
  EXPECT_EQ(tap->Direction(), glm::vec2(0.0f));
  const glm::vec3 stop = head->GetTransform()->Position();
  // The head may stop up to kArrivalDistance short of the touched point; the rest is slack.
  EXPECT_LT(glm::length(glm::vec2(stop) - tap->currentTarget),
            TapControl::kArrivalDistance + 0.021f);
  // A zero direction alone does not prove a standstill, so the body's own velocity is checked
  // after a few more frames.
  Frames(5);
  EXPECT_LT(glm::length(glm::vec2(body->Velocity())), 1e-4f);
}

TEST_F(SteeringTest, ARayThatMissesTheTapPlaneKeepsThePreviousTarget) {
  Touch({1.0f, -1.0f, 0.0f});
  const glm::vec2 target = tap->currentTarget;
  ASSERT_NEAR(target.x, 1.0f, 0.02f);
  InputFeed::PointerMove(Screen({6.0f, 6.0f, 0.0f}));  // beside the plane
  Frames(2);
  EXPECT_EQ(tap->currentTarget, target);

  camera->GetTransform()->SetPosition({0.0f, 0.0f, -60.0f});  // the plane is 60 away
  // The point lies within the plate's width, so the distance is the only reason for this ray to
  // miss.
  InputFeed::PointerMove(Screen({-1.0f, 2.0f, 0.0f}));
  Frames(2);
  EXPECT_EQ(tap->currentTarget, target) << "rays reach 50 units at most";
}

TEST_F(SteeringTest, TheGuideLineSpansFromTheTargetToTheHead) {
  control->SetHead(nullptr);  // the head holds still while the line is measured
  head->GetTransform()->SetPosition({-1.0f, 0.0f, 0.0f});
  Touch({2.0f, 0.0f, 0.0f});
  const float distance =
      glm::length(tap->currentTarget - glm::vec2(head->GetTransform()->Position()));
  const Transform* t = line->GetTransform();
  EXPECT_NEAR(t->Position().x, tap->currentTarget.x, 1e-4f);
  // The line's length is carried by its z scale, about 3 here with the head at x -1 and the target
  // at x 2.
  EXPECT_NEAR(t->LocalScale().z, distance, 1e-4f);
  const glm::vec3 towardsHead = t->Forward();
  EXPECT_LT(towardsHead.x, -0.99f) << "it looks at the head";
  // With z scaled by the distance, a local z of 0.5 puts the visible part halfway between target
  // and head.
  EXPECT_EQ(t->GetChild(0)->LocalPosition(), glm::vec3(-0.42f, 0.0f, 0.5f))
      << "the line lies right of the head";
}

TEST_F(SteeringTest, NothingSteersOutsideARunOrBeforeTheFirstTouch) {
  tap->StopControl();
  Touch({2.0f, 1.0f, 0.0f});
  EXPECT_EQ(tap->currentTarget, glm::vec2(0.0f));
  EXPECT_EQ(tap->Direction(), glm::vec2(0.0f));

  tap->StartControl();
  tap->valid = false;
  Frames(2);
  EXPECT_EQ(tap->currentTarget, glm::vec2(0.0f));

  // The finger is still down from Touch, so the held position becomes the target without a new
  // press.
  tap->valid = true;
  Frames(2);
  EXPECT_NE(tap->Direction(), glm::vec2(0.0f));
  // Stopping clears the direction, the target and the line's place at once, with no frame in
  // between.
  tap->StopControl();
  EXPECT_EQ(tap->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(tap->currentTarget, glm::vec2(0.0f));
  EXPECT_EQ(line->GetTransform()->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(SteeringTest, TheTapPanelTellsTapSteeringWhenAFingerIsDown) {
  tap->valid = false;
  // The panel is handed no reference to the tap control and has to find it by itself.
  auto* panel = GameObject::Create("Tap panel")->AddComponent<TapControlPanel>();
  Frames(1);
  panel->OnPointerDown({});
  EXPECT_TRUE(tap->valid);
  EXPECT_TRUE(tap->pressed);
  panel->OnPointerExit({});
  EXPECT_FALSE(tap->pressed);
  panel->OnPointerDown({});
  panel->OnPointerUp({});
  EXPECT_FALSE(tap->pressed);
  EXPECT_TRUE(tap->valid) << "valid stays once touched";
}

TEST_F(SteeringTest, TheJoystickDirectionAndSpeedMultiplierSetTheHeadVelocity) {
  auto* stick = GameObject::Create("Stick")->AddComponent<FixedDirection>();
  stick->value = {0.6f, 0.8f};
  control->_speedKf = 2.0f;
  control->ReplaceJoystick(stick);
  RemoteConfig::ABTestConfig.MovementSpeedMultiplier = 1.5f;
  Frames(2);
  // 0.6 x 2 x 1.5 = 1.8, and 0.8 x 2 x 1.5 = 2.4 on the other axis.
  EXPECT_NEAR(body->Velocity().x, 1.8f, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, 2.4f, 1e-3f);

  // Control was given this source and is not told that it goes away, so it has to notice that
  // itself.
  GameObject::Destroy(stick->GetGameObject());
  Frames(2);
  EXPECT_LT(glm::length(body->Velocity()), 1e-3f) << "a destroyed source reads as no input";
}

TEST_F(SteeringTest, TheFirstLaunchHintGoesAwayAfterTheFirstSteering) {
  RemoteConfig::TapControlConfig.IsEnabled = true;
  GameObject* hint = GameObject::Create("Hint");
  GameObject* go = GameObject::Create("Second tap control");
  // Kept inactive until _guide is set, so that the component starts with its hint in place.
  go->SetActive(false);
  auto* guided = go->AddComponent<TapControl>();
  guided->_guide = hint;
  go->SetActive(true);
  Frames(1);
  EXPECT_TRUE(hint->ActiveSelf());
  Seconds(3.0);
  EXPECT_TRUE(hint->ActiveSelf()) << "no steering yet";
  guided->direction = {1.0f, 0.0f};
  // The hint outlives the first steering by 1.4 seconds but is gone after 1.6.
  Seconds(1.4);
  EXPECT_TRUE(hint->ActiveSelf());
  Seconds(0.2);
  EXPECT_FALSE(hint->ActiveSelf());

  // A stored "First" of 1 stands for an earlier launch, and the new control then hides its hint
  // within one frame.
  KeyValueStore::SetInt("First", 1);
  GameObject* later = GameObject::Create("Hint on a later launch");
  GameObject* go2 = GameObject::Create("Third tap control");
  go2->SetActive(false);
  go2->AddComponent<TapControl>()->_guide = later;
  go2->SetActive(true);
  Frames(1);
  EXPECT_FALSE(later->ActiveSelf());
}

}  // namespace
}  // namespace dh
