// The object model's semantics the game relies on: lifecycle order, start
// before the first update, activation, deferred destruction and weak handles,
// look-ups, scene loads and survivors, events.

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;
// Checks object lifetimes by recording callbacks: a Recorder appends its id and the callback's
// name to this one list, and tests compare the whole list, so a missing, extra or misplaced call
// fails. The list outlives a test, so the fixture clears it at the start and tests clear it
// between phases. Destruction and scene loads wait for the end of a frame, so tests look both
// before and after running one. The event and random tests at the end use no engine fixture.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  // Assigned after AddComponent, so on an active object outside a builder Awake and OnEnable are
  // already recorded under "r".
  std::string id = "r";
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// An empty component, used where a test needs just something to hold a handle to.
class Idle : public Component {};

class CoreTest : public EngineTest {
 protected:
  CoreTest() { g_calls.clear(); }
};

TEST_F(CoreTest, LifecycleRunsInOrderAndStartPrecedesTheFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Adding to an active object runs both calls before AddComponent returns; Start waits for a
  // frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();

  engine->Frame(0.02);  // exactly one physics step
  // Start comes ahead of FixedUpdate too, not just ahead of Update.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

  g_calls.clear();
  GameObject::Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  // Too short for a physics step, hence no FixedUpdate below. The object still gets its Update and
  // LateUpdate in the frame that destroys it.
  engine->Frame(0.001);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(CoreTest, HiddenObjectsWakeWhenShownAndStopUpdating) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  // Hidden before the component is added, so not even Awake runs. The child's own flag stays true;
  // only its state in the hierarchy is false.
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  // Showing the parent wakes the child inside SetActive, without a frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  parent->SetActive(false);
  // Long enough for a 0.02 second physics step, yet neither Start nor an update is recorded: the
  // object was hidden again before its first frame.
  engine->Frame(0.03);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(CoreTest, DisabledComponentStartsOnlyOnceEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  // Awake has already run by now; disabling before the first frame holds back Start, which the two
  // frames below confirm.
  r->SetEnabled(false);
  g_calls.clear();
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  r->SetEnabled(true);
  engine->Frame(0.001);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(CoreTest, BuilderBatchWakesAfterTheWholeBuild) {
  struct Finder : Component {
    bool foundOther = false;
    // Runs the lookup at wake time, so the flag tells whether "second" existed by then.
    void Awake() override { foundOther = GameObject::Find("second") != nullptr; }
  };
  Finder* finder = nullptr;
  // "first" is built before "second". Outside a batch Awake would run inside AddComponent and find
  // nothing; here it waits until the lambda has returned.
  BuildBatch([&] {
    finder = GameObject::Create("first")->AddComponent<Finder>();
    GameObject::Create("second");
  });
  EXPECT_TRUE(finder->foundOther);
}

TEST_F(CoreTest, WeakHandlesReadAbsentAfterDestructionEvenWhenTheSlotIsReused) {
  GameObject* go = GameObject::Create("a");
  Ref<GameObject> handle(go);
  Ref<Idle> component(go->AddComponent<Idle>());
  GameObject::Destroy(go);
  EXPECT_TRUE(handle) << "still alive until the end of the frame";
  engine->Frame(0.01);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
  // New objects may take over the freed slot, and the old handle must not resolve to one of them.
  for (int i = 0; i < 4; ++i) GameObject::Create("reuse");
  EXPECT_EQ(handle.Get(), nullptr);
  // IsNull is not the opposite of being alive: a handle that once had a target stays non-null
  // after the target is gone, while Get returns nullptr.
  EXPECT_FALSE(handle.IsNull());
}

TEST_F(CoreTest, TransformsKeepOrNotKeepWorldPositionWhenReparented) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->GetTransform()->SetPosition({10, 0, 0});
  a->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  b->GetTransform()->SetPosition({10, 1, 0});

  // With true the world position is kept. b lies one unit above a, and a's x axis points up after
  // the 90 degree turn, so the world offset (0, 1, 0) becomes local (1, 0, 0).
  b->GetTransform()->SetParent(a->GetTransform(), true);
  EXPECT_NEAR(b->GetTransform()->Position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(b->GetTransform()->LocalPosition().x, 1.0f, 1e-5f);  // rotated frame

  // With false the local position is kept instead. Detaching leaves b at world (1, 0, 0), and
  // attaching again places it one unit along a's turned x axis, at (10, 1, 0).
  b->GetTransform()->SetParent(nullptr, false);
  b->GetTransform()->SetParent(a->GetTransform(), false);
  EXPECT_NEAR(b->GetTransform()->Position().x, 10.0f, 1e-5f);  // local (1,0,0) turned up
  EXPECT_NEAR(b->GetTransform()->Position().y, 1.0f, 1e-5f);

  const glm::vec3 euler = a->GetTransform()->EulerAngles();
  EXPECT_NEAR(euler.z, 90.0f, 1e-3f);
  // The up vector (0, 1, 0) turned by 90 degrees about z is (-1, 0, 0).
  EXPECT_NEAR(a->GetTransform()->Up().x, -1.0f, 1e-5f);
}

TEST_F(CoreTest, TreeLookupsAndSiblingOrder) {
  GameObject* bg = GameObject::Create("bg");
  GameObject::Create("cancel", bg);
  GameObject* sure = GameObject::Create("sure", bg);
  GameObject::Create("label", sure);
  EXPECT_EQ(GameObject::Find("bg/sure"), sure);
  EXPECT_EQ(bg->FindChild("sure/label")->Parent(), sure);
  EXPECT_EQ(bg->FindChild("missing"), nullptr);
  // bg has two children, so index 0 puts sure ahead of cancel and the move to last puts it back at
  // index 1.
  sure->GetTransform()->SetSiblingIndex(0);
  EXPECT_EQ(bg->Child(0), sure);
  sure->GetTransform()->SetAsLastSibling();
  EXPECT_EQ(bg->Child(1), sure);
  sure->SetActive(false);
  EXPECT_EQ(GameObject::Find("sure"), nullptr) << "only active objects are found by name";
}

TEST_F(CoreTest, FindObjectOfTypeReturnsTheFirstActiveInCreationOrder) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Recorder>();
  hidden->SetActive(false);
  auto* first = GameObject::Create("a")->AddComponent<Recorder>();
  GameObject::Create("b")->AddComponent<Recorder>();
  // The hidden object was created first but is passed over; the argument true below counts it as
  // well, giving 3.
  EXPECT_EQ(FindObjectOfType<Recorder>(), first);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(FindObjectOfType<Component>(), first) << "base types find derived components";
}

TEST_F(CoreTest, SceneLoadDestroysAllButSurvivorsAndRunsTheBuilder) {
  int builds = 0;
  // The builder refers to the local counter, so this scene may be loaded only while this test is
  // running.
  SceneManager::Register("TestScene", [&] {
    ++builds;
    GameObject::Create("scene object")->AddComponent<Recorder>()->id = "s";
  });
  GameObject* keeper = GameObject::Create("keeper");
  keeper->DontDestroyOnLoad();
  Ref<GameObject> keep(keeper);
  SceneManager::LoadScene("TestScene");
  EXPECT_EQ(builds, 0) << "loads take effect at the end of the frame";
  engine->Frame(0.01);
  EXPECT_EQ(builds, 1);
  // Old and new objects share a name, so a handle is needed to tell that the first one really went
  // away.
  Ref<GameObject> first(GameObject::Find("scene object"));
  SceneManager::LoadScene("TestScene");
  engine->Frame(0.01);
  EXPECT_FALSE(first);
  EXPECT_TRUE(keep);
  EXPECT_NE(GameObject::Find("scene object"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestScene");

  // An asynchronous load takes more than one frame: it is unfinished after the first and finished
  // within five more, with the third build done.
  auto load = SceneManager::LoadSceneAsync("TestScene");
  engine->Frame(0.01);
  EXPECT_FALSE(load->IsDone());
  Frames(5);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(builds, 3);
}

TEST_F(CoreTest, UnknownSceneIsAnErrorAndKeepsTheCurrentOne) {
  GameObject::Create("stays");
  SceneManager::LoadScene("NoSuchScene");
  engine->Frame(0.01);
  EXPECT_NE(GameObject::Find("stays"), nullptr);
  // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("NoSuchScene"), std::string::npos);
}

TEST_F(CoreTest, TemplatesBuildFreshCopies) {
  Prefab::Register("Coin", [](GameObject* parent) {
    GameObject* coin = GameObject::Create("Coin", parent);
    // The id is set after AddComponent and yet Awake is recorded as "coin.Awake", so waking waits
    // until the builder has returned.
    coin->AddComponent<Recorder>()->id = "coin";
    return coin;
  });
  Prefab coin = Prefab::Get("Coin");
  // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
  GameObject* a = coin.Instantiate({1, 2, 3}, glm::quat(1, 0, 0, 0));
  GameObject* b = coin.Instantiate();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform()->Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.Awake", "coin.OnEnable", "coin.Awake",
                                               "coin.OnEnable"}));
  EXPECT_FALSE(Prefab::Get("Nope").IsValid());
}

TEST(EventTest, HandlersRunInAttachOrderAndMayDetachDuringARaise) {
  Event<> event;
  std::vector<int> calls;
  Connection second;
  int owner = 0;
  // Add ties a handler to an owner address that Remove takes later; Connect returns a Connection
  // that detaches when disconnected or destroyed.
  event.Add(&owner, [&] {
    calls.push_back(1);
    // second is captured by reference, so it may be assigned after this handler is attached, as
    // long as that happens before the raise.
    second.Disconnect();  // detaches a later handler mid-raise
  });
  second = event.Connect([&] { calls.push_back(2); });
  {
    Connection third = event.Connect([&] {
      calls.push_back(3);
      event.Remove(&owner);
    });
    // The first handler records 1 and detaches the second, which is then skipped; the third
    // records 3 and removes the first, which has already run. The result is 1, 3.
    event.Raise();
  }
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  calls.clear();
  event.Raise();  // the first was removed, the third went out of scope
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(event.Count(), 0u);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperEndFloatRangesIncludeBoth) {
  Random::Seed(7);
  bool sawMin = false, sawMax = false;
  // With three possible values, 2000 draws make it practically impossible to miss 1 or 3, and the
  // fixed seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawMin |= v == 1;
    sawMax |= v == 3;
    const float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty range returns its lower end.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(99);
  const int a = Random::Range(0, 1000000);
  Random::Seed(99);
  EXPECT_EQ(Random::Range(0, 1000000), a) << "seeding makes draws reproducible";
}

}  // namespace
}  // namespace dh
