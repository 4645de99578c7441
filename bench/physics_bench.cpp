// Physics step costs on the full wall, for each physics back end.
//
// BM_WallStep: 6,400 static blocks (80 x 80, 0.125 apart) and N loose blocks
// that fall onto a ramp above the wall, slide off its low end into a sell
// trigger that hides them, and are shown again at their drop point on the
// next step (so N stays loaded). Each iteration runs one engine frame with one
// physics step on the back end under test; next to it, the same scene in a
// bare Box2D world (the same fixtures on the same bodies, the sell handled by
// a contact listener) is stepped too, and the counters give median and p99 of
// both and their ratio, measured in the same run. The arguments are (loose
// bodies, static cell size; 0 = a body per block, velocity iterations: Box2D's
// default 8, or the 2 the game runs with when its optimisation setting is on,
// back end: 0 Box2D, 1 Chipmunk). "sold_per_step" and "bare_sold_per_step"
// compare how well the blocks flow to the sell point; "contacts" is the back
// end's count of touching pairs at the end.
//
// BM_Pile: N loose blocks dropped into a bin 3 units wide, stepped for five
// seconds: the step's cost while the pile forms and settles, and at the end
// how many blocks still move (a stable pile sleeps) and how high it stands (a
// soft solver lets it sink into itself).
//
// BM_HeadTriggerStay: a kinematic drill head whose capsule trigger touches 40
// static blocks; one frame per iteration, against the same wall without it.
//
// The missile salvo (hundreds of blocks blown loose at once) joins these
// scenes once missiles exist.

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

  int64_t sold = 0;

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
    sold += static_cast<int64_t>(_entered.size());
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

PhysicsBackend BackendArgument(const benchmark::State& state, int index) {
  return state.range(index) != 0 ? PhysicsBackend::Chipmunk : PhysicsBackend::Box2D;
}

void BM_WallStep(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const int loose = static_cast<int>(state.range(0));
  const float cellSize = static_cast<float>(state.range(1));
  const PhysicsBackend backend = BackendArgument(state, 3);
  Engine engine(EngineConfig{.physics = backend});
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
  const int64_t soldBefore = seller->count, bareSoldBefore = bare.sold;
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
  const auto steps = static_cast<double>(state.iterations());
  state.SetLabel(PhysicsBackendName(backend));
  state.counters["median_us"] = oursMedian;
  state.counters["p99_us"] = Percentile(ours, 0.99);
  state.counters["bare_median_us"] = theirsMedian;
  state.counters["bare_p99_us"] = Percentile(theirs, 0.99);
  state.counters["sold_per_step"] = static_cast<double>(seller->count - soldBefore) / steps;
  state.counters["bare_sold_per_step"] = static_cast<double>(bare.sold - bareSoldBefore) / steps;
  state.counters["contacts"] = PhysicsWorld::Current()->Backend().ContactCount();
  state.counters["ratio"] = theirsMedian > 0 ? oursMedian / theirsMedian : 0.0;
}
BENCHMARK(BM_WallStep)
    ->ArgsProduct({{0}, {1, 0}, {8}, {0, 1}})
    ->ArgsProduct({{200, 500, 1000, 2000}, {1}, {2, 8}, {0, 1}})
    ->ArgNames({"loose", "cell", "solver", "chipmunk"})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// A bin 3 units wide and 12 high, its floor at y 0, with N blocks dropped
// into it in rows from above.
void BuildBin(int blocks) {
  Block(nullptr, {1.5f, -0.5f, 0}, {5.0f, 1.0f, 1.0f});
  Block(nullptr, {-0.5f, 6.0f, 0}, {1.0f, 12.0f, 1.0f});
  Block(nullptr, {3.5f, 6.0f, 0}, {1.0f, 12.0f, 1.0f});
  for (int i = 0; i < blocks; ++i) {
    const glm::vec3 p{0.15f + (i % 18) * 0.15f, 0.5f + (i / 18) * 0.15f, 0.0f};
    GameObject* go = Block(nullptr, p, glm::vec3(kBlock));
    go->GetTransform()->SetLocalEulerAngles({0, 0, 7.0f * static_cast<float>(i % 5)});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    rb->SetMass(0.1f);
  }
}

void BM_Pile(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const int loose = static_cast<int>(state.range(0));
  const PhysicsBackend backend = BackendArgument(state, 2);
  Engine engine(EngineConfig{.physics = backend});
  BuildBin(loose);
  Physics::SetDefaultSolverIterations(static_cast<int>(state.range(1)));
  std::vector<double> steps;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.Frame(kStep);
    steps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  int moving = 0;
  float top = 0.0f;
  for (Rigidbody* rb : FindObjectsOfType<Rigidbody>()) {
    moving += !rb->IsSleeping();
    top = std::max(top, rb->GetTransform()->Position().y);
  }
  state.SetLabel(PhysicsBackendName(backend));
  state.counters["median_us"] = Percentile(steps, 0.5);
  state.counters["p99_us"] = Percentile(steps, 0.99);
  state.counters["moving_at_end"] = moving;
  state.counters["pile_top"] = top;
  // The height the blocks would stand at packed edge to edge without gaps.
  state.counters["packed_top"] = static_cast<float>(loose) * kBlock * kBlock / 3.0f;
}
BENCHMARK(BM_Pile)
    ->ArgsProduct({{500, 1000}, {2, 8}, {0, 1}})
    ->ArgNames({"loose", "solver", "chipmunk"})
    ->Iterations(250)  // five seconds
    ->Unit(benchmark::kMicrosecond);

class StayCounter final : public Component {
 public:
  int stays = 0;
  void OnTriggerStay(Collider*) override { ++stays; }
};

void BM_HeadTriggerStay(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  const bool withHead = state.range(0) != 0;
  Engine engine(EngineConfig{.physics = BackendArgument(state, 1)});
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
BENCHMARK(BM_HeadTriggerStay)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"head", "chipmunk"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
