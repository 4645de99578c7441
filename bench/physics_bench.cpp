// Physics step costs on the full wall.
//
// BM_WallStep: 6,400 static blocks (80 x 80, 0.125 apart) and N loose blocks
// that fall onto a ramp above the wall, slide off its low end into a sell
// trigger that hides them, and are shown again at their drop point on the
// next step (so N stays loaded). Each iteration runs one engine frame with one
// physics step; next to it, the same scene in a bare Box2D world (the same
// fixtures on the same bodies, the sell handled by a contact listener) is
// stepped too, and the counters give median and p99 of both and their ratio.
// The arguments are (loose bodies, static cell size; 0 = a body per block,
// velocity iterations: Box2D's default 8, or the 2 the game runs with when its
// optimisation setting is on). The counter "contacts" is Box2D's contact
// count at the end: Box2D's per-step walks over the contact list (collision,
// islands, time of impact) dominate the cost of a pile of loose blocks.
//
// BM_HeadTriggerStay: a kinematic drill head whose capsule trigger touches 40
// static blocks; one frame per iteration, against the same wall without it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "physics/physics_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"

namespace {

using namespace dh;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 80;
constexpr float kPitch = 0.125f;
constexpr float kBlock = 0.12f;
constexpr float kStep = 0.02f;
// A ramp above the wall, steep enough for blocks to slide down (steeper than
// their friction of 0.6), and the sell point beyond its low end (clear of the
// wall, as in the game: a trigger touching static blocks pairs with them).
const glm::vec3 kRampCentre{5.0f, 14.0f, 0.0f};
const glm::vec3 kRampSize{11.0f, 0.2f, 1.0f};
constexpr float kRampDegrees = -35.0f;
const glm::vec3 kSellCentre{11.6f, 10.0f, 0.0f};
const glm::vec3 kSellSize{3.0f, 3.0f, 1.0f};

glm::vec3 BlockPosition(int i) { return {(i % kSide) * kPitch, (i / kSide) * kPitch, 0.0f}; }
// Drop points: rows of 50 just above the ramp's surface.
glm::vec3 DropPoint(int i) {
  const float x = 0.4f + (i % 50) * 0.18f;
  const float surface =
      kRampCentre.y + std::tan(kRampDegrees * 3.14159265f / 180.0f) * (x - kRampCentre.x);
  return {x, surface + 0.5f + (i / 50) * 0.2f, 0.0f};
}

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<size_t>(std::lround(p * static_cast<double>(samples.size() - 1)));
  return samples[at];
}

// --- The engine scene ---

// The sell point: hides every broken block that enters.
class Seller final : public Component {
 public:
  std::vector<Ref<GameObject>>* sold = nullptr;
  int64_t count = 0;
  void OnTriggerEnter(Collider* other) override {
    if (!other->CompareTag("Player")) return;
    ++count;
    other->GetGameObject()->SetActive(false);
    sold->emplace_back(other->GetGameObject());
  }
};

// Shows the sold blocks again at their drop points before the next step.
class Dropper final : public Component {
 public:
  std::vector<Ref<GameObject>> sold;
  std::unordered_map<const GameObject*, int> slot;
  void FixedUpdate() override {
    for (const Ref<GameObject>& ref : sold) {
      GameObject* go = ref.Get();
      go->GetTransform()->SetPositionAndRotation(DropPoint(slot[go]), glm::quat(1, 0, 0, 0));
      go->SetActive(true);
    }
    sold.clear();
  }
};

GameObject* Block(GameObject* parent, const glm::vec3& position, const glm::vec3& size) {
  GameObject* go = GameObject::Create("block", parent);
  go->GetTransform()->SetLocalPosition(position);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

void BuildWall() {
  GameObject* wall = GameObject::Create("wall");
  for (int i = 0; i < kSide * kSide; ++i)
    Block(wall, BlockPosition(i), glm::vec3(kBlock))->SetTag("Finish");
}

Seller* BuildRampAndSell(int looseBodies) {
  GameObject* ramp = Block(nullptr, kRampCentre, kRampSize);
  ramp->GetTransform()->SetLocalEulerAngles({0, 0, kRampDegrees});
  GameObject* sell = Block(nullptr, kSellCentre, kSellSize);
  sell->GetComponent<BoxCollider>()->SetTrigger(true);
  auto* dropper = GameObject::Create("dropper")->AddComponent<Dropper>();
  auto* seller = sell->AddComponent<Seller>();
  seller->sold = &dropper->sold;
  for (int i = 0; i < looseBodies; ++i) {
    GameObject* go = Block(nullptr, DropPoint(i), glm::vec3(kBlock));
    go->SetTag("Player");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    rb->SetMass(0.1f);
    dropper->slot[go] = i;
  }
  return seller;
}

// --- The same scene in bare Box2D ---

class BareScene final : public b2ContactListener {
 public:
  BareScene(int looseBodies, float cellSize) : _world(b2Vec2(0.0f, -9.81f)) {
    _world.SetContactListener(this);
    std::unordered_map<int64_t, b2Body*> cells;
    auto host = [&](float x, float y) {
      int64_t key = -1;
      if (cellSize > 0)
        key = (static_cast<int64_t>(std::floor(x / cellSize)) << 32) ^
              (static_cast<int64_t>(std::floor(y / cellSize)) & 0xFFFFFFFF);
      b2Body*& body = cells[key];
      if (!body || key == -1) {
        b2BodyDef def;
        body = _world.CreateBody(&def);
      }
      return body;
    };
    b2FixtureDef fixture;
    b2PolygonShape box;
    fixture.shape = &box;
    fixture.friction = 0.6f;
    for (int i = 0; i < kSide * kSide; ++i) {
      const glm::vec3 p = BlockPosition(i);
      box.SetAsBox(0.5f * kBlock, 0.5f * kBlock, b2Vec2(p.x, p.y), 0.0f);
      host(p.x, p.y)->CreateFixture(&fixture);
    }
    box.SetAsBox(0.5f * kRampSize.x, 0.5f * kRampSize.y, b2Vec2(kRampCentre.x, kRampCentre.y),
                 kRampDegrees * b2_pi / 180.0f);
    host(kRampCentre.x, kRampCentre.y)->CreateFixture(&fixture);
    box.SetAsBox(0.5f * kSellSize.x, 0.5f * kSellSize.y, b2Vec2(kSellCentre.x, kSellCentre.y),
                 0.0f);
    fixture.isSensor = true;
    _sell = host(kSellCentre.x, kSellCentre.y)->CreateFixture(&fixture);
    fixture.isSensor = false;

    box.SetAsBox(0.5f * kBlock, 0.5f * kBlock);
    fixture.density = 0.0f;
    for (int i = 0; i < looseBodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(DropPoint(i).x, DropPoint(i).y);
      def.angularDamping = 0.05f;
      def.userData.pointer = static_cast<uintptr_t>(i);
      b2Body* body = _world.CreateBody(&def);
      body->CreateFixture(&fixture);
      b2MassData mass;
      box.ComputeMass(&mass, 1.0f);
      mass.I *= 0.1f / mass.mass;
      mass.mass = 0.1f;
      body->SetMassData(&mass);
    }
  }

  void Step(int velocityIterations, int positionIterations) {
    for (b2Body* body : _sold) {
      body->SetTransform(DropPoint(static_cast<int>(body->GetUserData().pointer)), 0.0f);
      body->SetLinearVelocity(b2Vec2(0, 0));
      body->SetAngularVelocity(0);
      body->SetEnabled(true);
    }
    _sold.clear();
    _world.Step(kStep, velocityIterations, positionIterations);
    for (b2Body* body : _entered) body->SetEnabled(false);
    _sold.swap(_entered);
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture* other = contact->GetFixtureA() == _sell   ? contact->GetFixtureB()
                       : contact->GetFixtureB() == _sell ? contact->GetFixtureA()
                                                         : nullptr;
    if (other && other->GetBody()->IsEnabled() &&
        std::find(_entered.begin(), _entered.end(), other->GetBody()) == _entered.end())
      _entered.push_back(other->GetBody());
  }

 private:
  static b2Vec2 DropPoint(int i) {
    const glm::vec3 p = ::DropPoint(i);
    return b2Vec2(p.x, p.y);
  }
  b2World _world;
  b2Fixture* _sell = nullptr;
  std::vector<b2Body*> _entered, _sold;
};

// --- Benchmarks ---

void BM_WallStep(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const int loose = static_cast<int>(state.range(0));
  const float cellSize = static_cast<float>(state.range(1));
  Engine engine;
  PhysicsWorld::Current()->SetStaticCellSize(cellSize);
  BuildWall();
  Seller* seller = BuildRampAndSell(loose);
  BareScene bare(loose, cellSize);
  Physics::SetDefaultSolverIterations(static_cast<int>(state.range(2)));
  const int velocity = Physics::DefaultSolverIterations();
  const int position = Physics::DefaultSolverPositionIterations();
  for (int i = 0; i < 100; ++i) {  // settle into a steady flow first
    engine.Frame(kStep);
    bare.Step(velocity, position);
  }
  std::vector<double> ours, theirs;
  const int64_t soldBefore = seller->count;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.Frame(kStep);
    const auto t1 = Clock::now();
    bare.Step(velocity, position);
    const auto t2 = Clock::now();
    ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    theirs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  const double oursMedian = Percentile(ours, 0.5), theirsMedian = Percentile(theirs, 0.5);
  state.counters["median_us"] = oursMedian;
  state.counters["p99_us"] = Percentile(ours, 0.99);
  state.counters["bare_median_us"] = theirsMedian;
  state.counters["bare_p99_us"] = Percentile(theirs, 0.99);
  state.counters["sold_per_step"] =
      static_cast<double>(seller->count - soldBefore) / static_cast<double>(state.iterations());
  state.counters["contacts"] = PhysicsWorld::Current()->Backend().ContactCount();
  state.counters["ratio"] = theirsMedian > 0 ? oursMedian / theirsMedian : 0.0;
}
BENCHMARK(BM_WallStep)
    ->ArgsProduct({{0, 200, 500, 1000}, {1, 0}, {8}})
    ->ArgsProduct({{200, 500, 1000}, {1}, {2}})
    ->ArgNames({"loose", "cell", "solver"})
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

class StayCounter final : public Component {
 public:
  int stays = 0;
  void OnTriggerStay(Collider*) override { ++stays; }
};

void BM_HeadTriggerStay(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const bool withHead = state.range(0) != 0;
  Engine engine;
  BuildWall();
  StayCounter* counter = nullptr;
  if (withHead) {
    GameObject* head = GameObject::Create("head");
    head->GetTransform()->SetPosition({5.0f, 5.0f, 0.0f});
    auto* capsule = head->AddComponent<CapsuleCollider>();
    capsule->SetTrigger(true);
    capsule->SetRadius(0.32f);
    capsule->SetHeight(0.8f);
    head->AddComponent<Rigidbody>()->SetKinematic(true);
    counter = head->AddComponent<StayCounter>();
  }
  engine.Frame(kStep);
  if (counter) counter->stays = 0;
  for (auto _ : state) engine.Frame(kStep);
  if (counter)
    state.counters["stays_per_step"] =
        static_cast<double>(counter->stays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadTriggerStay)->Arg(0)->Arg(1)->ArgName("head")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
