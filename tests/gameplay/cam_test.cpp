// The camera: the follow window, the glide back after a focus target, the
// field-of-view blend and the end-of-run position.

#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "gameplay/excavator/cam.h"
#include "gameplay/excavator/camera_framing.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Puts a Cam and its Camera on one object and creates a separate head for it to follow. The tests
// move the head or set a focus target, let simulated time pass, then compare the camera's position
// with the place it should have reached.
class CamTest : public test::EngineTest {
 protected:
  CamTest() {
    // The camera settings are static, so they are reset here to keep values set by an earlier test
    // from shifting the expected positions.
    RemoteConfig::CameraConfig = {};
    GameObject* go = GameObject::Create("Main Camera");
    camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    cam = go->AddComponent<Cam>();
    cam->camera = camera;
    head = GameObject::Create("Head");
    cam->SetHead(head->GetTransform());
  }

  // Moves the head at once, then gives the camera three seconds to catch up, because it eases
  // towards its goal and a reading taken straight away would catch it on the way. The result is a
  // local position, which equals the world position as long as the camera has no parent.
  glm::vec3 Settled(glm::vec3 headPosition) {
    head->GetTransform()->SetPosition(headPosition);
    Seconds(3.0);
    return cam->GetTransform()->LocalPosition();
  }

  Camera* camera = nullptr;
  Cam* cam = nullptr;
  GameObject* head = nullptr;
};

// An axis moves by the head's distance past the lower edge of its window, 3.23 for x and 6.23 for
// y. A head at (5, 8) gives x = 5 - 3.23 = 1.77 and y = 2.5 + 8 - 6.23 = 4.27. Below the lower
// edge or beyond the upper one the axis returns to its base value, and it does so without
// affecting the other: at (16, 10) x is 0 while y still follows to 6.27.
TEST_F(CamTest, EachAxisFollowsTheHeadOnlyInsideItsWindow) {
  EXPECT_EQ(cam->BasePosition, glm::vec3(0.0f, 2.5f, -12.0f));
  struct Case {
    glm::vec3 head;
    glm::vec3 camera;
  };
  const std::vector<Case> cases = {
      {{5.0f, 8.0f, 0.0f}, {5.0f - 3.23f, 2.5f + 8.0f - 6.23f, -12.0f}},
      {{3.23f, 6.23f, 0.0f}, {0.0f, 2.5f, -12.0f}},
      {{15.44f, 15.44f, 0.0f}, {15.44f - 3.23f, 2.5f + 15.44f - 6.23f, -12.0f}},
      {{16.0f, 10.0f, 0.0f}, {0.0f, 2.5f + 10.0f - 6.23f, -12.0f}},  // past the edge: base x
      {{1.0f, 2.0f, 0.0f}, {0.0f, 2.5f, -12.0f}},
      {{10.0f, 20.0f, 0.0f}, {10.0f - 3.23f, 2.5f, -12.0f}},
  };
  for (const Case& c : cases) {
    const glm::vec3 p = Settled(c.head);
    EXPECT_NEAR(p.x, c.camera.x, 1e-3f) << c.head.x << "," << c.head.y;
    EXPECT_NEAR(p.y, c.camera.y, 1e-3f) << c.head.x << "," << c.head.y;
    EXPECT_NEAR(p.z, c.camera.z, 1e-3f);
  }
}

TEST_F(CamTest, AFocusTargetTakesOverAndTheCameraGlidesBackWhenItIsReleased) {
  // Starting from a followed position, about (1.77, 4.27, -12), gives the release below a known
  // place to return to.
  Settled({5.0f, 8.0f, 0.0f});
  GameObject* launcher = GameObject::Create("Launcher");
  launcher->GetTransform()->SetPosition({-4.0f, 3.0f, 0.0f});
  cam->custom = launcher;
  cam->customFOV = 80.0f;
  Seconds(10.0);
  const glm::vec3 focused = cam->GetTransform()->LocalPosition();
  EXPECT_NEAR(focused.x, -4.0f, 1e-2f) << "the head and its window are ignored";
  EXPECT_NEAR(focused.y, 3.0f, 1e-2f);
  EXPECT_NEAR(focused.z, -10.0f, 1e-2f);
  EXPECT_NEAR(camera->FieldOfView(), 80.0f, 0.1f);

  cam->custom = nullptr;
  Frames(1);
  // Measured from the position read just before the release, so this is the length of one frame's
  // move. The whole way back is about 6.2 units, and a camera that snapped to the head would fail
  // here.
  const float firstStep = glm::length(cam->GetTransform()->LocalPosition() - focused);
  EXPECT_LT(firstStep, 0.2f) << "the follow starts slowly";
  Seconds(10.0);
  EXPECT_NEAR(cam->GetTransform()->LocalPosition().x, 5.0f - 3.23f, 1e-2f);
  EXPECT_NEAR(camera->FieldOfView(), 60.0f, 0.1f);
  EXPECT_NEAR(cam->lerpAmount, 1.0f, 1e-2f);
}

// The target's x and y are reached in world space, while the depth of -10 is local to the rig.
// With the rig at (4, 3, -6) the camera ends at a local (5, 2, -10), which is -16 in world z.
TEST_F(CamTest, UnderARigTheCameraStopsInFrontOfTheFocusTarget) {
  GameObject* rig = GameObject::Create("Rig");
  rig->GetTransform()->SetPosition({4.0f, 3.0f, -6.0f});
  cam->GetTransform()->SetParent(rig->GetTransform());
  GameObject* launcher = GameObject::Create("Launcher");
  launcher->GetTransform()->SetPosition({9.0f, 5.0f, 0.0f});
  cam->custom = launcher;
  Seconds(10.0);
  const glm::vec3 world = cam->GetTransform()->Position();
  EXPECT_NEAR(world.x, 9.0f, 1e-2f);
  EXPECT_NEAR(world.y, 5.0f, 1e-2f);
  EXPECT_NEAR(cam->GetTransform()->LocalPosition().z, -10.0f, 1e-2f);
}

TEST_F(CamTest, TheEndOfARunPutsTheCameraBackAndItEasesToItsRestingPlace) {
  // A head at (1, 1) lies below both windows, so the resting place is the base position and only z
  // has to ease afterwards, from -10 to -12.
  Settled({1.0f, 1.0f, 0.0f});
  cam->SetZeroPos();
  EXPECT_EQ(cam->GetTransform()->LocalPosition(), glm::vec3(0.0f, 2.5f, -10.0f));
  Seconds(3.0);
  EXPECT_NEAR(cam->GetTransform()->LocalPosition().z, -12.0f, 1e-3f);
}

// A box in the wall's plane shown through a camera at `at`, 60 degrees high,
// on a 720 x 1280 screen.
Area Shown(const Area& box, glm::vec3 at) {
  // Pixels per world unit at the wall, which lies at z = 0 with the camera at negative z. Half the
  // screen height, 640, over tan 30 is about 1108.5, so from z = -20 one unit covers about 55.4
  // pixels. The camera must not be at z = 0, where this divides by zero.
  const float scale = 640.0f / std::tan(glm::radians(30.0f)) / -at.z;
  auto point = [&](glm::vec2 p) { return glm::vec2(360.0f, 640.0f) + (p - glm::vec2(at)) * scale; };
  return {point(box.min), point(box.max)};
}

TEST(CameraFramingTest, APictureIsFramedWholeInsideItsAreaMovingTheCameraAsLittleAsItCan) {
  const glm::vec3 rest{0.0f, 0.0f, -20.0f};
  const Area area{{100.0f, 500.0f}, {700.0f, 800.0f}};
  struct Case {
    const char* what;
    Area box;
    bool stays;  // the camera keeps its resting place
  };
  // From the resting place the first box spans about 388 to 471 pixels across and 668 to 751 up,
  // inside the area. The second starts near 474, below the area's 500, and the third ends near
  // 914, past its 700. The last box is picked by index after the loop, so the order matters.
  const std::vector<Case> cases = {
      {"already inside", {{0.5f, 0.5f}, {2.0f, 2.0f}}, true},
      {"too low: the camera goes down", {{0.5f, -3.0f}, {2.0f, -1.5f}}, false},
      {"too far right: the camera follows", {{9.0f, 0.5f}, {10.0f, 1.5f}}, false},
      {"too large: the camera backs off", {{-10.0f, -10.0f}, {10.0f, 10.0f}}, false},
  };
  for (const Case& c : cases) {
    const glm::vec3 at = FrameBox(c.box, area, rest, 20.0f, 60.0f, {720.0f, 1280.0f});
    const Area shown = Shown(c.box, at);
    EXPECT_GE(shown.min.x, area.min.x - 0.01f) << c.what;
    EXPECT_GE(shown.min.y, area.min.y - 0.01f) << c.what;
    EXPECT_LE(shown.max.x, area.max.x + 0.01f) << c.what;
    EXPECT_LE(shown.max.y, area.max.y + 0.01f) << c.what;
    // Compared exactly: a box that already fits must return the resting place itself, not a
    // position close to it.
    EXPECT_EQ(at == rest, c.stays) << c.what;
    EXPECT_LE(at.z, rest.z) << c.what << ": never nearer than the resting place";
  }
  // Backing off for the large box leaves it touching the area's narrower side.
  const Area large =
      Shown(cases[3].box, FrameBox(cases[3].box, area, rest, 20.0f, 60.0f, {720.0f, 1280.0f}));
  // The box is 20 units on each side and the area 600 by 300 pixels, so the height decides: 15
  // pixels per unit, reached at a distance of about 74.
  EXPECT_NEAR(large.max.y - large.min.y, 300.0f, 0.5f);
}

// Allows a hundredth of a pixel on each side, since a box framed right against an edge can land
// just past it through float rounding.
bool Inside(const Area& shown, const Area& area) {
  return shown.min.x >= area.min.x - 0.01f && shown.min.y >= area.min.y - 0.01f &&
         shown.max.x <= area.max.x + 0.01f && shown.max.y <= area.max.y + 0.01f;
}

TEST(CameraFramingTest, ASecondBoxKeptOnTheScreenMakesThePictureSmallerOnlyWhereItMust) {
  const glm::vec3 rest{0.0f, 0.0f, -20.0f};
  const glm::vec2 screen{720.0f, 1280.0f};
  const Area area{{100.0f, 500.0f}, {700.0f, 800.0f}};
  const Area whole{{0.0f, 0.0f}, screen};
  const Area wide{{-6.0f, 0.0f}, {6.0f, 3.0f}};  // as wide as the area allows
  struct Case {
    const char* what;
    Area picture, kept;
    bool asAlone;  // framed as the picture alone
  };
  const std::vector<Case> cases = {
      {"already in view", {{0.5f, 0.5f}, {2.0f, 2.0f}}, {{-1.0f, -1.0f}, {0.0f, 0.0f}}, true},
      {"off the left edge: the picture shrinks", wide, {{-9.0f, -1.0f}, {-7.0f, 0.0f}}, false},
      {"a box with no size is left out", wide, {}, true},
  };
  for (const Case& c : cases) {
    const Framed both[] = {{c.picture, area}, {c.kept, whole}};
    const glm::vec3 at = FrameBoxes(both, rest, 20.0f, 60.0f, screen);
    EXPECT_TRUE(Inside(Shown(c.picture, at), area)) << c.what;
    // The box without a size has nothing to keep on the screen, so only the picture is checked for
    // it.
    if (c.kept.max.x > c.kept.min.x) {
      EXPECT_TRUE(Inside(Shown(c.kept, at), whole)) << c.what;
    }
    const glm::vec3 alone = FrameBox(c.picture, area, rest, 20.0f, 60.0f, screen);
    EXPECT_EQ(at == alone, c.asAlone) << c.what;
    EXPECT_LE(at.z, alone.z) << c.what << ": never nearer than the picture alone";
  }
  // Shrunk only as far as it must: the kept box at the screen's left edge and
  // the picture at its area's right edge.
  const Framed both[] = {{wide, area}, {cases[1].kept, whole}};
  // From the kept box's left edge at -9 to the picture's right edge at 6 is 15 units, which must
  // fit between pixels 0 and 700. That gives about 46.7 pixels per unit at a distance of about
  // 23.8, against 50 pixels per unit and 22.2 for the picture alone.
  const glm::vec3 at = FrameBoxes(both, rest, 20.0f, 60.0f, screen);
  EXPECT_NEAR(Shown(cases[1].kept, at).min.x, 0.0f, 0.5f);
  EXPECT_NEAR(Shown(wide, at).max.x, 700.0f, 0.5f);
}

}  // namespace
}  // namespace dh
