// The camera: the follow window, the glide back after a focus target, the
// field-of-view blend and the end-of-run position.

#include <vector>

#include "gameplay/excavator/cam.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "support/test_engine.h"

namespace dh {
namespace {

class CamTest : public test::EngineTest {
 protected:
  CamTest() {
    RemoteConfig::CameraConfig = {};
    GameObject* go = GameObject::Create("Main Camera");
    camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    cam = go->AddComponent<Cam>();
    cam->camera = camera;
    head = GameObject::Create("Head");
    cam->SetHead(head->GetTransform());
  }

  glm::vec3 Settled(glm::vec3 headPosition) {
    head->GetTransform()->SetPosition(headPosition);
    Seconds(3.0);
    return cam->GetTransform()->LocalPosition();
  }

  Camera* camera = nullptr;
  Cam* cam = nullptr;
  GameObject* head = nullptr;
};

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
  const float firstStep = glm::length(cam->GetTransform()->LocalPosition() - focused);
  EXPECT_LT(firstStep, 0.2f) << "the follow starts slowly";
  Seconds(10.0);
  EXPECT_NEAR(cam->GetTransform()->LocalPosition().x, 5.0f - 3.23f, 1e-2f);
  EXPECT_NEAR(camera->FieldOfView(), 60.0f, 0.1f);
  EXPECT_NEAR(cam->lerpAmount, 1.0f, 1e-2f);
}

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
  Settled({1.0f, 1.0f, 0.0f});
  cam->SetZeroPos();
  EXPECT_EQ(cam->GetTransform()->LocalPosition(), glm::vec3(0.0f, 2.5f, -10.0f));
  Seconds(3.0);
  EXPECT_NEAR(cam->GetTransform()->LocalPosition().z, -12.0f, 1e-3f);
}

}  // namespace
}  // namespace dh
