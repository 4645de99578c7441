// The physics semantics the game relies on, on each back end: trigger
// callbacks on both sides in a stable order (also for kinematic and static
// triggers, which a physics library alone would never pair with static
// blocks), the layer matrix, hidden objects leaving the world, blocks turned
// loose by adding a body, ray and radius queries, and the separate 2D world.

#include <algorithm>
#include <string>
#include <vector>

#include "physics/physics_world.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/physics2d.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;
std::vector<std::string> g_events;

class TriggerLog : public Component {
 public:
  void OnTriggerEnter(Collider* other) override { Add("enter", other); }
  void OnTriggerStay(Collider* other) override { Add("stay", other); }
  void OnTriggerExit(Collider* other) override { Add("exit", other); }

 private:
  void Add(const char* what, Collider* other) {
    g_events.push_back(GetGameObject()->Name() + " " + what + " " + other->GetGameObject()->Name());
  }
};

// Hides every broken block that enters it, as the sell point does.
class HideOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider* other) override {
    if (other->CompareTag("Player")) other->GetGameObject()->SetActive(false);
  }
};

// "b" and the digits, e.g. "b21" (spelt out by hand: GCC 12 misreads the
// concatenation of a literal and to_string at -O3 as an overlapping copy).
std::string Name(int first, int second = -1) {
  std::string name(1, 'b');
  name.push_back(static_cast<char>('0' + first));
  if (second >= 0) name.push_back(static_cast<char>('0' + second));
  return name;
}

class CollisionLog : public Component {
 public:
  void OnCollisionEnter(Collider* other) override {
    g_events.push_back(GetGameObject()->Name() + " hits " + other->GetGameObject()->Name());
  }
};

class PhysicsTest : public EngineTest, public ::testing::WithParamInterface<PhysicsBackend> {
 protected:
  PhysicsTest() : EngineTest(GetParam()) { g_events.clear(); }

  static GameObject* Box(const std::string& name, glm::vec3 position,
                         glm::vec3 size = glm::vec3(1)) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  static Rigidbody* Loosen(GameObject* go) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    return rb;
  }
  // One physics step per frame of 0.02 s.
  void Steps(int count) { Frames(count, 0.02); }
};

TEST_P(PhysicsTest, KinematicTriggerSeesStaticBlocksOnBothSidesEnterStayExitInOrder) {
  GameObject* a = Box("a", {0, 0, 0});
  GameObject* b = Box("b", {1.2f, 0, 0});
  a->AddComponent<TriggerLog>();
  b->AddComponent<TriggerLog>();
  GameObject* head = GameObject::Create("head");
  head->GetTransform()->SetPosition({0.6f, 3, 0});
  auto* capsule = head->AddComponent<CapsuleCollider>();
  capsule->SetTrigger(true);
  capsule->SetRadius(0.5f);
  capsule->SetHeight(1.0f);
  head->AddComponent<Rigidbody>()->SetKinematic(true);
  head->AddComponent<TriggerLog>();

  Steps(1);
  EXPECT_TRUE(g_events.empty());
  head->GetTransform()->SetPosition({0.6f, 0.5f, 0});  // touches both blocks
  g_events.clear();
  Steps(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"head enter a", "a enter head", "head stay a",
                                                "a stay head", "head enter b", "b enter head",
                                                "head stay b", "b stay head"}));
  g_events.clear();
  Steps(1);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"head stay a", "a stay head", "head stay b", "b stay head"}));
  head->GetTransform()->SetPosition({0.0f, 0.5f, 0});  // leaves b, keeps a
  g_events.clear();
  Steps(1);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"head stay a", "a stay head", "head exit b", "b exit head"}));
}

TEST_P(PhysicsTest, LayerMatrixSwitchesOffContactsAndTriggersBetweenLayers) {
  struct Case {
    int lower, upper;
    bool ignore66;
    bool rests;  // the upper box rests on the lower one
  };
  for (const Case& c : {Case{6, 6, false, true}, Case{6, 6, true, false}, Case{0, 6, true, true}}) {
    SCOPED_TRACE(std::to_string(c.lower) + "/" + std::to_string(c.upper) +
                 (c.ignore66 ? " ignored" : ""));
    Physics::IgnoreLayerCollision(6, 6, c.ignore66);
    GameObject* floor = Box("floor", {0, 0, 0}, {4, 1, 1});
    floor->SetLayer(c.lower);
    Loosen(floor)->SetKinematic(true);
    GameObject* box = Box("box", {0, 2, 0});
    box->SetLayer(c.upper);
    Loosen(box);
    GameObject* sensor = Box("sensor", {0, -0.5f, 0}, {1, 0.5f, 1});
    sensor->SetLayer(c.upper);
    sensor->GetComponent<BoxCollider>()->SetTrigger(true);
    sensor->AddComponent<TriggerLog>();
    g_events.clear();
    Steps(60);
    EXPECT_EQ(box->GetTransform()->Position().y > 0.9f, c.rests);
    // The sensor touches the floor: heard unless the pair's layers are ignored.
    const bool floorHeard =
        std::find(g_events.begin(), g_events.end(), "sensor enter floor") != g_events.end();
    EXPECT_EQ(floorHeard, !Physics::GetIgnoreLayerCollision(c.lower, c.upper));
    for (GameObject* go : {floor, box, sensor}) GameObject::Destroy(go);
    engine->Frame(0.0);
  }
}

// A body faster than its own size per step stops at the first static or
// kinematic solid in its way; one pressed a little into a floor slides on
// along it at speed; a solid on an ignored layer or at another depth lets it
// pass.
TEST_P(PhysicsTest, FastBodiesStopAtThinSolidsInTheirWayAndSlideOnAlongThem) {
  struct Case {
    const char* what;
    glm::vec3 start, velocity;
    bool kinematicFloor = false;
    int floorLayer = 0;
    float floorDepth = 0.0f;
    bool stops = true;
  };
  constexpr float kTop = 0.05f, kHalf = 0.08f;  // the floor's top, the block's half size
  Physics::IgnoreLayerCollision(0, 7, true);
  const Case cases[] = {
      {"down at a static floor", {0, 1, 0}, {0, -40, 0}},
      {"down at a kinematic floor", {0, 1, 0}, {0, -40, 0}, true},
      {"along a floor it sank into", {0, kTop + kHalf - 0.025f, 0}, {8, 0, 0}},
      {"past an ignored layer", {0, 1, 0}, {0, -40, 0}, false, 7, 0.0f, false},
      {"past another depth", {0, 1, 0}, {0, -40, 0}, false, 0, 0.6f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* floor = Box("floor", {0, 0, c.floorDepth}, {40, 2 * kTop, 0.2f});
    floor->SetLayer(c.floorLayer);
    if (c.kinematicFloor) Loosen(floor)->SetKinematic(true);
    GameObject* block = Box("block", c.start, glm::vec3(2 * kHalf));
    Rigidbody* body = Loosen(block);
    body->SetVelocity(c.velocity);
    Steps(10);
    const glm::vec3 p = block->GetTransform()->Position();
    EXPECT_EQ(p.y > 0.0f, c.stops) << p.y;
    if (c.velocity.y == 0.0f) {
      EXPECT_GT(p.x - c.start.x, 0.5f * c.velocity.x * 0.2f) << "its speed along";
    }
    for (GameObject* go : {floor, block}) GameObject::Destroy(go);
    engine->Frame(0.0);
  }
}

TEST_P(PhysicsTest, HiddenObjectsLeaveTheWorldAndComeBackWhenShown) {
  GameObject* block = Box("block", {0, 0, 0});
  GameObject* sensor = Box("sensor", {0, 0, 0}, glm::vec3(0.5f));
  sensor->GetComponent<BoxCollider>()->SetTrigger(true);
  sensor->AddComponent<TriggerLog>();
  const Ray down{{0, 5, 0}, {0, -1, 0}};
  RaycastHit hit;
  Steps(1);
  ASSERT_TRUE(
      Physics::Raycast(down, hit, 10.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.Collider->GetGameObject(), block);

  block->SetActive(false);
  EXPECT_FALSE(block->GetComponent<BoxCollider>()->InWorld());
  EXPECT_FALSE(
      Physics::Raycast(down, hit, 10.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(
      Physics::OverlapSphere({0, 0, 0}, 0.1f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)
          .empty());
  g_events.clear();
  Steps(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"sensor exit block"}));

  block->SetActive(true);
  g_events.clear();
  Steps(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"sensor enter block", "sensor stay block"}));
  EXPECT_TRUE(Physics::Raycast(down, hit, 10.0f));
}

TEST_P(PhysicsTest, AddingABodyTurnsAStaticBlockLoose) {
  GameObject* wall = GameObject::Create("wall");
  GameObject* block = Box("block", {0, 0, 0.25f});
  block->GetTransform()->SetParent(wall->GetTransform());
  GameObject* below = Box("below", {0, -1, 0.25f});
  below->GetTransform()->SetParent(wall->GetTransform());
  below->SetActive(false);  // an empty cell below
  Steps(10);
  EXPECT_EQ(block->GetTransform()->Position(), glm::vec3(0, 0, 0.25f));
  EXPECT_EQ(block->GetComponent<Collider>()->AttachedRigidbody(), nullptr);

  Rigidbody* rb = Loosen(block);
  rb->SetMass(0.1f);
  rb->AddForce({0.1f, 0, 0}, ForceMode::Impulse);  // 1 unit per second to the right
  EXPECT_EQ(block->GetComponent<Collider>()->AttachedRigidbody(), rb);
  Steps(25);
  const glm::vec3 p = block->GetTransform()->Position();
  EXPECT_LT(p.y, -1.0f);
  EXPECT_NEAR(p.x, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(p.z, 0.25f);  // the wall's plane is kept

  // Made kinematic and put back by code, it stays where it was put.
  rb->SetKinematic(true);
  block->GetTransform()->SetLocalPosition({0, 0, 0.25f});
  Steps(10);
  EXPECT_EQ(block->GetTransform()->Position(), glm::vec3(0, 0, 0.25f));
}

// A block that broke and was put back holds still as a kinematic body; it
// must not cost the solver a body of its own for the rest of the level.
TEST_P(PhysicsTest, AStillKinematicBlockRestsOnTheStaticCellsUntilMovedOrLoosened) {
  const auto bodies = [] { return PhysicsWorld::Current()->Backend().BodyCount(); };
  Box("floor", {0, -3.2f, 0}, {3, 1, 1});  // the block stops on it in a cell of its own
  GameObject* block = Box("block", {0, 0, 0});
  Steps(1);
  const int wallBodies = bodies();

  Rigidbody* rb = Loosen(block);
  Steps(25);
  EXPECT_LT(block->GetTransform()->Position().y, -1.0f);
  rb->SetKinematic(true);
  block->GetTransform()->SetPosition({0, 0, 0});
  Steps(15);
  EXPECT_EQ(bodies(), wallBodies);
  EXPECT_EQ(block->GetComponent<Collider>()->AttachedRigidbody(), rb);
  EXPECT_TRUE(rb->IsSleeping());

  // Still solid: a ball lands on it once and stays there while it rests.
  GameObject* ball = GameObject::Create("ball");
  ball->GetTransform()->SetPosition({0, 1.2f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<CollisionLog>();
  Loosen(ball);
  Steps(40);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 1.0f, 0.05f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"ball hits block"}));

  // Moved along by MovePosition it sweeps again, carrying the ball, then rests.
  rb->MovePosition({0.5f, 0, 0});
  Steps(1);
  EXPECT_NEAR(block->GetTransform()->Position().x, 0.5f, 1e-4f);
  EXPECT_NE(PhysicsWorld::Current()->BodyOf(rb), nullptr);
  Steps(15);
  EXPECT_EQ(PhysicsWorld::Current()->BodyOf(rb), nullptr);
  EXPECT_EQ(bodies(), wallBodies + 1);  // the ball's
  EXPECT_EQ(g_events, (std::vector<std::string>{"ball hits block"}));

  // Loose again, it falls; without its body it is a static block where it stops.
  rb->SetKinematic(false);
  Steps(60);
  EXPECT_LT(block->GetTransform()->Position().y, -2.1f);
  GameObject::Destroy(rb);
  Steps(1);
  EXPECT_EQ(block->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  EXPECT_EQ(bodies(), wallBodies + 1);
}

TEST_P(PhysicsTest, BodiesFallingIntoASellTriggerAreHiddenAndLeaveIt) {
  GameObject* sell = Box("sell", {0, -3, 0}, {3, 1, 1});
  sell->GetComponent<BoxCollider>()->SetTrigger(true);
  sell->AddComponent<HideOnEnter>();
  sell->AddComponent<TriggerLog>();
  std::vector<GameObject*> blocks;
  for (int i = 0; i < 3; ++i) {
    blocks.push_back(Box(Name(i), {-1.0f + i, 0, 0}, glm::vec3(0.5f)));
    blocks.back()->SetTag("Player");
    Loosen(blocks.back());
  }
  Steps(1);
  // Resized while it is the only collider of its cell: rebuilt in place.
  sell->GetComponent<BoxCollider>()->SetSize({3, 1.2f, 1});
  Steps(60);
  for (GameObject* b : blocks) {
    EXPECT_FALSE(b->ActiveSelf()) << b->Name();
    EXPECT_FALSE(b->GetComponent<Rigidbody>()->InWorld());
  }
  std::vector<std::string> expected;
  for (const char* b : {"b0", "b1", "b2"})
    for (const char* what : {"enter ", "exit "})
      expected.push_back(std::string("sell ") + what + b);
  std::vector<std::string> seen = g_events;
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

TEST_P(PhysicsTest, SolidContactsReportCollisionEnterOnceOnBothSides) {
  GameObject* ground = Box("ground", {0, 0, 0}, {4, 1, 1});
  ground->AddComponent<CollisionLog>();
  GameObject* ball = GameObject::Create("ball");
  ball->GetTransform()->SetPosition({0, 2, 0});
  auto* capsule = ball->AddComponent<CapsuleCollider>();  // three fixtures in the plane
  capsule->SetDirection(0);
  capsule->SetRadius(0.3f);
  ball->AddComponent<CollisionLog>();
  Loosen(ball);
  Steps(60);
  EXPECT_EQ(g_events, (std::vector<std::string>{"ground hits ball", "ball hits ground"}));
}

TEST_P(PhysicsTest, RayHitsOnlyTheMaskedLayerWithinItsLength) {
  GameObject* plane = Box("TapPlane", {0, 0, 0}, {20, 20, 0.1f});
  plane->SetLayer(8);
  Box("block", {1, 2, -2});  // in front of the plane, default layer
  const Ray ray{{1, 2, -10}, {0, 0, 1}};
  struct Case {
    uint32_t mask;
    float maxDistance;
    const char* hitName;  // nullptr: a miss
    float distance;
  };
  for (const Case& c :
       {Case{1u << 8, 50.0f, "TapPlane", 9.95f}, Case{1u << 8, 9.0f, nullptr, 0},
        Case{Physics::kAllLayers, 50.0f, "block", 7.5f}, Case{1u << 3, 50.0f, nullptr, 0},
        Case{1u << 8, Physics::kInfinity, "TapPlane", 9.95f}}) {
    SCOPED_TRACE(std::to_string(c.mask) + " within " + std::to_string(c.maxDistance));
    RaycastHit hit;
    const bool found = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.hitName != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.Collider->GetGameObject()->Name(), c.hitName);
    EXPECT_NEAR(hit.Distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.Point.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.Point.y, 2.0f, 1e-5f);
  }
}

TEST_P(PhysicsTest, RaysAlongThePlaneFindTheNearestColliderWithOrWithoutALength) {
  Box("b2", {2, 0, 0});
  Box("b4", {4, 0, 0});
  Box("b6", {6, 0, 0})->SetLayer(3);
  Box("far", {5000, 0, 0});
  struct Case {
    glm::vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    const char* hitName;  // nullptr: a miss
    float distance;
  };
  const float slant = 6.5f * std::sqrt(1.04f);  // enters b2 at x 1.5, z -0.1
  for (const Case& c : {
           Case{{-5, 0, 0}, {1, 0, 0}, Physics::kInfinity, Physics::kAllLayers, "b2", 6.5f},
           Case{{-5, 0, 0}, {1, 0, 0}, 5.0f, Physics::kAllLayers, nullptr, 0},
           Case{{-5, 0, -1.4f}, {1, 0, 0.2f}, Physics::kInfinity, Physics::kAllLayers, "b2", slant},
           Case{{10, 0, 0}, {-1, 0, 0}, Physics::kInfinity, Physics::kAllLayers, "b6", 3.5f},
           Case{{10, 0, 0}, {-1, 0, 0}, Physics::kInfinity, 1u << 0, "b4", 5.5f},
           Case{{-5, 0, 0}, {1, 0, 0}, Physics::kInfinity, 1u << 5, nullptr, 0},
           Case{{10, 0, 0}, {1, 0, 0}, Physics::kInfinity, Physics::kAllLayers, "far", 4989.5f},
       }) {
    SCOPED_TRACE(std::string(c.hitName ? c.hitName : "miss") + " from x " +
                 std::to_string(c.origin.x));
    RaycastHit hit;
    const bool found = Physics::Raycast(Ray{c.origin, c.direction}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.hitName != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.Collider->GetGameObject()->Name(), c.hitName);
    EXPECT_NEAR(hit.Distance, c.distance, 1e-3f);
  }
}

TEST_P(PhysicsTest, OverlapSphereFindsTheCollidersWithinItsRadiusInCreationOrder) {
  std::vector<GameObject*> grid;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      grid.push_back(Box(Name(x, y), {0.5f * x, 0.5f * y, 0}, glm::vec3(0.4f)));
  Box("behind", {1, 1, 5});  // outside the sphere's depth
  Box("other layer", {1, 1, 0})->SetLayer(9);
  grid[12]->SetActive(false);  // the centre block is hidden
  const auto found = Physics::OverlapSphere({1, 1, 0}, 0.35f, 1u << 0);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->GetGameObject()->Name());
  // Blocks 0.5 away reach within 0.3 of the centre; diagonal ones stay 0.42 away.
  EXPECT_EQ(names, (std::vector<std::string>{"b21", "b12", "b32", "b23"}));
}

TEST_P(PhysicsTest, CodeMovesAfterTheSimulationWroteBackReachTheBody) {
  GameObject* ball = GameObject::Create("ball");
  ball->AddComponent<SphereCollider>();
  Loosen(ball);
  Steps(10);
  ASSERT_LT(ball->GetTransform()->Position().y, -0.1f);
  ball->GetTransform()->SetPosition({5, 5, 0});
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball->GetTransform()->Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 5.0f, 0.01f);
}

TEST_P(PhysicsTest, SolverSettingsKeepBox2DDefaultsAndRefuseNonsense) {
  EXPECT_EQ(Physics::DefaultSolverIterations(), 8);
  EXPECT_EQ(Physics::DefaultSolverPositionIterations(), 3);
  Physics::SetDefaultSolverIterations(2);
  Physics::SetDefaultSolverIterations(0);
  EXPECT_EQ(Physics::DefaultSolverIterations(), 2);
  EXPECT_FALSE(warnings.empty());
}

TEST_P(PhysicsTest, CoinsLiveInTheirOwnWorldAndRestWhileNotSimulated) {
  Box("floor", {0, -1, 0}, {10, 1, 10});  // a 3D collider right below the coins
  auto coin = [](const std::string& name, float x) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition({x, 0, 0});
    go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    return go->AddComponent<Rigidbody2D>();
  };
  Rigidbody2D* flying = coin("flying", 0);
  Rigidbody2D* parked = coin("parked", 3);
  parked->SetSimulated(false);
  GameObject* ground2D = GameObject::Create("ground2D");
  ground2D->GetTransform()->SetPosition({3, -3, 0});
  ground2D->AddComponent<BoxCollider2D>()->SetSize({4, 1});
  Steps(50);
  EXPECT_LT(flying->GetTransform()->Position().y, -3.0f);  // fell through the 3D floor
  EXPECT_EQ(parked->GetTransform()->Position(), glm::vec3(3, 0, 0));
  parked->SetSimulated(true);
  Steps(100);
  EXPECT_NEAR(parked->GetTransform()->Position().y, -2.25f, 0.05f);  // rests on the 2D ground
}

INSTANTIATE_TEST_SUITE_P(Backends, PhysicsTest,
                         ::testing::Values(PhysicsBackend::Box2D, PhysicsBackend::Chipmunk),
                         [](const auto& info) {
                           return std::string(PhysicsBackendName(info.param));
                         });

}  // namespace
}  // namespace dh
