// The drill head: break chances by drill power and on the bonus wall, the
// loose body a broken block becomes, the bonus payout, the spin speed and
// the excavator's kinematic switch.

#include <memory>
#include <vector>

#include "gameplay/excavator/head.h"
#include "gameplay/wall/map_creator_editor.h"
#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics.h"
#include "support/player_test.h"

namespace dh {
namespace {

// Sets up a head with a trigger capsule and one body to hold or release. Some tests call the
// head's methods directly, others run frames so that the physics step reports the overlaps.
class HeadTest : public test::PlayerTest {
 protected:
  HeadTest() {
    generator = GameObject::Create("Wall")->AddComponent<MapCreatorEditor>();
    generator->SetEnabled(false);  // no wall is built; only its bonus flag is read
    GameObject* go = GameObject::Create("Head");
    body = go->AddComponent<Rigidbody>();
    // Without gravity the head stays where a test puts it while frames run.
    body->SetUseGravity(false);
    capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetTrigger(true);
    capsule->SetDirection(2);
    head = go->AddComponent<Head>();
    head->_rigs = {body};
    head->_mapGenerator = generator;
  }

  // The tag carries the block's state. "Finish" and "Gem" are intact blocks, which turn into
  // "Player" and "GemCollected" when they break. The block gets no Rigidbody, so finding one later
  // shows that it was broken loose.
  BoxCollider* Block(const char* tag, glm::vec3 position) {
    GameObject* go = GameObject::Create("Block");
    go->SetTag(tag);
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetLocalScale(glm::vec3(0.16f));
    return go->AddComponent<BoxCollider>();
  }

  MapCreatorEditor* generator = nullptr;
  Rigidbody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
  Head* head = nullptr;
};

// Off the bonus wall the chance is 1 / (30 - amount), so 10 gives 1/20 and 29 breaks on every
// step. On the bonus wall it is 1/9 whatever the amount.
TEST_F(HeadTest, BreakChancePerStepGrowsWithPowerAndIgnoresItOnTheBonusWall) {
  struct Case {
    int amount;
    bool bonusWall;
    double chance;
  };
  const std::vector<Case> cases = {
      {0, false, 1.0 / 30}, {10, false, 1.0 / 20}, {20, false, 1.0 / 10},
      {29, false, 1.0},     {0, true, 1.0 / 9},    {29, true, 1.0 / 9},
  };
  BoxCollider* block = Block("Finish", {50.0f, 50.0f, 0.0f});
  // Large enough for the counts to settle near their mean, and a multiple of every divisor used:
  // 1/30 expects 300 breaks, 1/9 expects 1000.
  constexpr int kSteps = 9000;
  for (const Case& c : cases) {
    head->amount = c.amount;
    generator->IsBonusLevel = c.bonusWall;
    KeyValueStore::SetFloat("Money", 0.0f);
    int broken = 0;
    for (int step = 0; step < kSteps; ++step) {
      // Makes the block intact again before each step, so one block serves for all of them, and
      // alternates the two intact tags so that both are covered.
      block->GetGameObject()->SetTag(step % 2 ? "Finish" : "Gem");
      head->OnTriggerStay(block);
      broken += !block->GetGameObject()->CompareTag("Finish") &&
                !block->GetGameObject()->CompareTag("Gem");
    }
    const double expected = c.chance * kSteps;
    // Breaks are random, so the count may be off by 15 percent plus one; for 300 expected breaks
    // that is 46.
    EXPECT_NEAR(broken, expected, expected * 0.15 + 1) << c.amount << (c.bonusWall ? " bonus" : "");
    EXPECT_EQ(KeyValueStore::GetFloat("Money"), c.bonusWall ? float(broken) : 0.0f)
        << "every break on the bonus wall pays 1 at once";
  }
}

TEST_F(HeadTest, ABrokenBlockBecomesALooseBodyInTheWallsPlane) {
  BoxCollider* intact = Block("Finish", {50.0f, 50.0f, 0.0f});
  BoxCollider* withGem = Block("Gem", {60.0f, 50.0f, 0.0f});
  // A block that broke in an earlier run keeps its body, made kinematic by the reset.
  withGem->GetGameObject()->AddComponent<Rigidbody>()->SetKinematic(true);

  Head::AddPhysics(intact);
  Head::AddPhysics(withGem);
  EXPECT_TRUE(intact->GetGameObject()->CompareTag("Player"));
  EXPECT_TRUE(withGem->GetGameObject()->CompareTag("GemCollected"));
  for (BoxCollider* block : {intact, withGem}) {
    auto* loose = block->GetGameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(loose->IsKinematic());
    EXPECT_FLOAT_EQ(loose->Mass(), 0.1f);
    // The block can still move in x and y and turn about z, so it tumbles within the wall's plane
    // without leaving it.
    EXPECT_EQ(loose->Constraints(), RigidbodyConstraints::FreezePositionZ |
                                        RigidbodyConstraints::FreezeRotationX |
                                        RigidbodyConstraints::FreezeRotationY);
  }
  // The two are the box collider and the one body; adding a second body would make three.
  EXPECT_EQ(withGem->GetGameObject()->Components().size(), 2u) << "the old body is reused";
}

TEST_F(HeadTest, DuringABoostEveryTouchingIntactBlockBreaksInOneStep) {
  head->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
  capsule->SetRadius(0.5f);
  // At 29 the chance is 1 in 1, which takes the randomness out of the result.
  head->amount = 29;
  std::vector<BoxCollider*> touching;
  // Centres from -0.2 to 0.2, all within the capsule's radius of 0.5. The untagged and loose
  // blocks below are within reach too, so only their tags can spare them, while the one at 3 is
  // spared by distance.
  for (int i = 0; i < 5; ++i) touching.push_back(Block("Finish", {0.1f * i - 0.2f, 0.0f, 0.0f}));
  BoxCollider* far = Block("Finish", {3.0f, 0.0f, 0.0f});
  BoxCollider* empty = Block("Untagged", {0.0f, 0.3f, 0.0f});
  BoxCollider* loose = Block("Player", {0.0f, -0.3f, 0.0f});
  Frames(2);  // the first physics step finds the overlaps

  for (BoxCollider* block : touching) EXPECT_TRUE(block->GetGameObject()->CompareTag("Player"));
  EXPECT_TRUE(far->GetGameObject()->CompareTag("Finish"));
  EXPECT_TRUE(empty->GetGameObject()->CompareTag("Untagged"));
  EXPECT_EQ(empty->GetGameObject()->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(loose->GetGameObject()->GetComponent<Rigidbody>(), nullptr) << "never tested";
}

// The speed is 0.9 plus 0.1 per point of power, capped at 1.5. The cap is reached at 6; without
// it, 29 would give 3.8.
TEST_F(HeadTest, SpinSpeedFollowsTheDrillPowerUpToItsCap) {
  // A child without an Animator, created first, so the head has to look past it to find the one
  // that spins.
  GameObject* plain = GameObject::Create("Casing", head->GetGameObject());
  (void)plain;
  GameObject* model = GameObject::Create("Drill", head->GetGameObject());
  auto* spin = model->AddComponent<Animator>();
  // The controller has to declare the float parameter "speed", which the head writes and the test
  // reads back.
  spin->SetController(std::make_shared<const AnimatorController>(AnimatorController{
      .name = "Drill",
      .states = {"Spin"},
      .parameters = {{.name = "speed", .type = AnimatorParameterType::Float}},
      .transitions = {},
  }));
  const std::vector<std::pair<int, float>> cases = {{0, 0.9f}, {2, 1.1f}, {6, 1.5f}, {29, 1.5f}};
  for (auto [amount, speed] : cases) {
    head->amount = amount;
    head->UpdateRotationSpeed();
    EXPECT_FLOAT_EQ(head->rotationSpeed, speed) << amount;
    EXPECT_FLOAT_EQ(spin->GetFloat("speed"), speed) << amount;
  }
}

TEST_F(HeadTest, StandsStillInTheMenuAndIsReleasedForARun) {
  Frames(1);
  EXPECT_TRUE(body->IsKinematic()) << "the head's start holds the excavator";
  head->SetKinematic(false);
  EXPECT_FALSE(body->IsKinematic());
}

// Reverses the order of the previous test: the release comes first, and the head's start must
// respect it instead of holding the body again.
TEST_F(HeadTest, AHeadReleasedBeforeItsFirstFrameStaysReleased) {
  // A run that starts in the frame its arm was mounted releases the head
  // before the head's start runs.
  head->SetKinematic(false);
  Frames(1);
  EXPECT_FALSE(body->IsKinematic()) << "the head's start froze a released excavator";
}

}  // namespace
}  // namespace dh
