// Upgrade effects: the arm model per length level, head scale and digging
// radius per size level, drill power per power level and during a boost,
// and the purchase effect.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/upgrade.h"
#include "gameplay/excavator/cam.h"
#include "gameplay/excavator/head.h"
#include "gameplay/steering/control.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Checks how the stored Long, Size and Power levels turn into an arm, a head and a drill in the
// scene. The fixture gives Upgrade three arm models built here, each with the body, trigger ring
// and Head component that the tests read. A test writes levels to the key store, calls an update
// method and looks at the current head. UpdateLong or UpdateAllStage comes first in each test,
// since it puts on the arm that the later calls work on.
Prefab ArmModel(int level) {
  const std::string name = "Test arm " + std::to_string(level);
  Prefab::Register(name, [name](GameObject* parent) {
    GameObject* arm = GameObject::Create(name, parent);
    GameObject::Create("Boom", arm);
    GameObject* head = GameObject::Create("Head", arm);
    head->AddComponent<Rigidbody>();
    head->AddComponent<CapsuleCollider>()->SetTrigger(true);
    head->AddComponent<Head>();
    return arm;
  });
  return Prefab::Get(name);
}

class UpgradeTest : public test::PlayerTest {
 protected:
  UpgradeTest() {
    upgrade = GameObject::Create("Manager")->AddComponent<Upgrade>();
    // Three models make 0 to 2 the valid length levels; a later test asks for 9.
    for (int level = 0; level < 3; ++level) upgrade->_stickLevels.push_back(ArmModel(level));
    control = GameObject::Create("Steering")->AddComponent<Control>();
    cam = GameObject::Create("Camera")->AddComponent<Cam>();
  }

  // Looked up anew on each call, because a new arm brings a new head and a kept pointer would
  // outlive the old one.
  GameObject* HeadObject() const { return upgrade->CurrentHead(); }
  Head* Drill() const { return HeadObject()->GetComponent<Head>(); }
  float Radius() const { return HeadObject()->GetComponent<CapsuleCollider>()->Radius(); }

  Upgrade* upgrade = nullptr;
  Control* control = nullptr;
  Cam* cam = nullptr;
};

TEST_F(UpgradeTest, HeadScaleAndDiggingRadiusFollowTheSizeLevel) {
  // Each size level adds 0.05 to a scale of 0.35 and takes 0.07 from a radius of 0.7, which stops
  // at 0.3. Size 4 gives 0.55 and 0.42; size 6 would give 0.28 and so gets 0.3.
  struct Case {
    int size;
    float scale;
    float radius;
  };
  // A damaged profile's size reads as the nearest sane level: a negative
  // head hung the physics, a vast one slowed every step.
  const std::vector<Case> cases = {{0, 0.35f, 0.7f},
                                   {4, 0.55f, 0.42f},
                                   {5, 0.6f, 0.35f},
                                   {6, 0.65f, 0.3f},
                                   {10, 0.85f, 0.3f},
                                   {std::numeric_limits<int32_t>::min(), 0.35f, 0.7f},
                                   {100000, Upgrade::HeadScale(100, false), 0.3f}};
  upgrade->UpdateLong();
  for (const Case& c : cases) {
    KeyValueStore::SetInt("Size", c.size);
    upgrade->UpdateSize(false);
    const glm::vec3 scale = HeadObject()->GetTransform()->LocalScale();
    EXPECT_NEAR(scale.x, c.scale, 1e-5f) << c.size;
    EXPECT_NEAR(scale.y, c.scale, 1e-5f) << c.size;
    // Only x and y grow with the size; the depth stays the same.
    EXPECT_FLOAT_EQ(scale.z, 0.4f);
    EXPECT_NEAR(Radius(), c.radius, 1e-5f) << c.size;
  }
}

// The solid core that holds the head against the wall scales with the head
// as the ring does; kept at a fixed local size it would take ever more of a
// bigger head's ring (half of it at size 5) and a size purchase would dig fewer
// blocks than the head it replaced.
TEST_F(UpgradeTest, TheHeadsSolidCoreKeepsItsShareOfTheDiggingRingAtEverySize) {
  upgrade->UpdateLong();
  HeadObject()->AddComponent<SphereCollider>()->SetRadius(0.2f);
  // Compares world sizes: the sphere grows with the largest of the three axes, the ring with the
  // larger of x and y. At size 0 the core is 0.2 * 0.4 = 0.08 and the ring 0.7 * 0.35 = 0.245, a
  // share of about 0.33. An unchanged 0.2 at size 5 would give 0.12 of 0.21, about 0.57.
  const auto worldShare = [this] {
    const glm::vec3 s = HeadObject()->GetTransform()->LocalScale();
    const float core =
        HeadObject()->GetComponent<SphereCollider>()->Radius() * std::max({s.x, s.y, s.z});
    return core / (Radius() * std::max(s.x, s.y));
  };
  KeyValueStore::SetInt("Size", 0);
  upgrade->UpdateSize(false);
  EXPECT_NEAR(HeadObject()->GetComponent<SphereCollider>()->Radius(), 0.2f, 1e-5f);
  const float atSizeZero = worldShare();
  for (int size = 1; size <= 10; ++size) {
    KeyValueStore::SetInt("Size", size);
    upgrade->UpdateSize(false);
    EXPECT_LE(worldShare(), atSizeZero + 1e-5f) << size;
  }
  // A boost enlarges the head too, so the same limit is checked there.
  upgrade->MaxPower();
  EXPECT_LE(worldShare(), atSizeZero + 1e-5f);
}

TEST_F(UpgradeTest, DrillPowerIsTwiceThePowerLevelAndTheMaximumDuringABoost) {
  KeyValueStore::SetInt("Power", 7);
  KeyValueStore::SetInt("Size", 2);
  upgrade->UpdateAllStage();
  EXPECT_EQ(Drill()->amount, 14);
  EXPECT_FLOAT_EQ(Drill()->rotationSpeed, 1.5f);

  // The boost brings its own power of 29 and the head of size 10, whatever levels are stored.
  upgrade->MaxPower();
  EXPECT_EQ(Drill()->amount, 29);
  EXPECT_FLOAT_EQ(Radius(), 0.3f);
  EXPECT_FLOAT_EQ(HeadObject()->GetTransform()->LocalScale().x, 0.85f);

  // The stored levels were not touched by the boost, so they can be applied again: power 7 gives
  // 14, size 2 gives 0.7 - 0.14 = 0.56 and 0.35 + 0.1 = 0.45.
  upgrade->CurrentPower();
  EXPECT_EQ(Drill()->amount, 14);
  EXPECT_NEAR(Radius(), 0.56f, 1e-5f);
  EXPECT_NEAR(HeadObject()->GetTransform()->LocalScale().x, 0.45f, 1e-5f);

  KeyValueStore::SetInt("Power", 0);
  upgrade->UpdatePower(false);
  EXPECT_EQ(Drill()->amount, 0);
  EXPECT_FLOAT_EQ(Drill()->rotationSpeed, 0.9f);
}

TEST_F(UpgradeTest, ALongerArmReplacesTheOldOneAndKeepsTheBoughtSizeAndPower) {
  KeyValueStore::SetInt("Size", 3);
  KeyValueStore::SetInt("Power", 2);
  upgrade->UpdateAllStage();
  // A Ref turns false once its object is destroyed, which lets the test ask about the old arm
  // after it is gone.
  Ref<GameObject> first = upgrade->_currentStick;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Name(), "Test arm 0");
  EXPECT_EQ(first->GetTransform()->Position(), glm::vec3(0.58f, 0.0f, 0.0f));

  KeyValueStore::SetInt("Long", 2);
  upgrade->UpdateLong();
  Frames(1);
  EXPECT_FALSE(first) << "the old arm is gone at the end of the frame";
  GameObject* longer = upgrade->_currentStick.Get();
  ASSERT_NE(longer, nullptr);
  EXPECT_EQ(longer->Name(), "Test arm 2");
  // UpdateLong alone has put the stored levels on the new head: 0.35 + 3 * 0.05 = 0.5, and twice
  // power 2 is 4.
  EXPECT_NEAR(HeadObject()->GetTransform()->LocalScale().x, 0.5f, 1e-5f);
  EXPECT_EQ(Drill()->amount, 4);
  EXPECT_EQ(cam->_head.Get(), HeadObject()) << "the camera follows the new head";
  EXPECT_EQ(control->_head.Get(), HeadObject()->GetComponent<Rigidbody>());

  // Emptied so that a warning found below can only come from the length level past the last model.
  warnings.clear();
  KeyValueStore::SetInt("Long", 9);
  upgrade->UpdateLong();
  ASSERT_NE(upgrade->_currentStick.Get(), nullptr) << "the excavator is never left without an arm";
  EXPECT_EQ(upgrade->_currentStick->Name(), "Test arm 2");
  EXPECT_FALSE(warnings.empty());
}

}  // namespace
}  // namespace dh
