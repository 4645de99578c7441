#include "content/skin_heads.h"

#include <cmath>
#include <functional>
#include <memory>

#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace dh::content {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kExactDegreesPerRadian = 180.0f / kPi;

// Spins the model about its z axis at its animator's "speed".
class DrillSpin final : public Component {
 public:
  static constexpr float kDegreesPerSecond = 720.0f;
  void Update() override {
    Animator* spin = GetComponent<Animator>();
    const float speed = spin ? spin->GetFloat("speed") : 1.0f;
    GetTransform()->Rotate({0.0f, 0.0f, kDegreesPerSecond * speed * Time::DeltaTime()});
  }
};

std::shared_ptr<const AnimatorController> DrillController() {
  static const auto controller = std::make_shared<const AnimatorController>(AnimatorController{
      .name = "Drill",
      .states = {"Spin"},
      .parameters = {{.name = "speed", .type = AnimatorParameterType::Float, .defaultValue = 1}},
      .transitions = {},
  });
  return controller;
}

MaterialPtr SolidPaint(const char* name, glm::vec3 rgb) {
  MaterialPtr material = Material::Create(name);
  material->SetColor({rgb, 1.0f});
  return material;
}

// The heads' own colours (the arm's come from the skin's materials).
struct HeadPaint {
  MaterialPtr steel = SolidPaint("HeadSteel", {0.28f, 0.28f, 0.3f});
  MaterialPtr silver = SolidPaint("HeadSilver", {0.75f, 0.77f, 0.8f});
  MaterialPtr gold = SolidPaint("HeadGold", {1.0f, 0.78f, 0.2f});
  MaterialPtr copper = SolidPaint("HeadCopper", {0.85f, 0.45f, 0.22f});
  MaterialPtr red = SolidPaint("HeadRed", {0.9f, 0.18f, 0.15f});
  MaterialPtr white = SolidPaint("HeadWhite", {0.95f, 0.95f, 0.95f});
  MaterialPtr green = SolidPaint("HeadGreen", {0.25f, 0.75f, 0.3f});
  MaterialPtr purple = SolidPaint("HeadPurple", {0.55f, 0.3f, 0.85f});
  MaterialPtr black = SolidPaint("HeadBlack", {0.12f, 0.12f, 0.14f});
  MaterialPtr cyan = SolidPaint("HeadCyan", {0.3f, 0.85f, 0.95f});
};
const HeadPaint& Paints() {
  static const HeadPaint paint;
  return paint;
}

// One visible piece of a head: a shape at a place, size and turn (degrees
// about z unless `euler` says more).
struct Piece {
  GameObject* parent;
  glm::vec3 at{0.0f};
  glm::vec3 size{1.0f};
  glm::vec3 euler{0.0f};
};

GameObject* Shape(const Piece& piece, MeshKind kind, const MaterialPtr& look,
                  const char* name = "Piece") {
  GameObject* go = GameObject::Create(name, piece.parent);
  Transform* t = go->GetTransform();
  t->SetLocalPosition(piece.at);
  t->SetLocalEulerAngles(piece.euler);
  t->SetLocalScale(piece.size);
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetMesh(kind);
  renderer->SetSharedMaterial(look);
  return go;
}

// A cone with its point towards the camera (the model "drill_bit" points along +y).
GameObject* Cone(const Piece& piece, const MaterialPtr& look) {
  GameObject* go = Shape(piece, MeshKind::Custom, look, "Cone");
  go->GetComponent<MeshRenderer>()->SetMesh("drill_bit");
  return go;
}

// A disc facing the camera (a cylinder's axis turned onto z).
GameObject* Disc(GameObject* parent, glm::vec3 at, float diameter, float depth,
                 const MaterialPtr& look) {
  return Shape({parent, at, {diameter, depth, diameter}, {90.0f, 0.0f, 0.0f}}, MeshKind::Cylinder,
               look, "Disc");
}

// `count` copies of a piece round the axis, the first at angle 0.
void Around(int count, float radius, const std::function<void(glm::vec3 at, float degrees)>& put) {
  for (int i = 0; i < count; ++i) {
    const float degrees = 360.0f * i / count;
    const float a = degrees / kExactDegreesPerRadian;
    put({radius * std::cos(a), radius * std::sin(a), 0.0f}, degrees);
  }
}

// --- The heads ---

void Cutter(GameObject* m) {  // a disc with six teeth: the classic head
  const HeadPaint& p = Paints();
  Disc(m, {}, 1.3f, 1.0f, p.silver);
  Around(6, 0.7f, [&](glm::vec3 at, float d) {
    Shape({m, at + glm::vec3(0, 0, -0.1f), {0.35f, 0.2f, 1.0f}, {0, 0, d}}, MeshKind::Cube,
          p.steel);
  });
}

void Bit(GameObject* m) {  // a fluted cone pointing at the wall
  const HeadPaint& p = Paints();
  Cone({m, {0, 0, -0.3f}, {1.7f, 1.4f, 1.7f}, {-90.0f, 0, 0}}, p.copper);
  Around(3, 0.35f, [&](glm::vec3 at, float d) {
    Shape({m, at + glm::vec3(0, 0, -0.45f), {0.75f, 0.12f, 0.12f}, {0, 0, d + 60.0f}},
          MeshKind::Cube, p.steel);
  });
  Disc(m, {0, 0, 0.35f}, 1.1f, 0.25f, p.steel);
}

void Saw(GameObject* m) {  // a thin blade with many small teeth
  const HeadPaint& p = Paints();
  Disc(m, {}, 1.6f, 0.12f, p.gold);
  Disc(m, {0, 0, -0.08f}, 0.45f, 0.2f, p.steel);
  Around(16, 0.84f, [&](glm::vec3 at, float d) {
    Shape({m, at, {0.18f, 0.18f, 0.1f}, {0, 0, d + 45.0f}}, MeshKind::Cube, p.silver);
  });
}

void Claw(GameObject* m) {  // three hooked prongs round a hub
  const HeadPaint& p = Paints();
  Shape({m, {}, glm::vec3(0.55f)}, MeshKind::Sphere, p.steel);
  Around(3, 0.45f, [&](glm::vec3 at, float d) {
    Shape({m, at, {0.7f, 0.2f, 0.25f}, {0, 0, d}}, MeshKind::Cube, p.black);
    const float a = d / kExactDegreesPerRadian;
    const glm::vec3 tip = at * 1.75f + glm::vec3(-std::sin(a), std::cos(a), 0.0f) * 0.12f;
    Shape({m, tip, {0.45f, 0.16f, 0.22f}, {0, 0, d + 55.0f}}, MeshKind::Cube, p.silver);
  });
}

void Rocket(GameObject* m) {  // a nose cone, a body and four fins
  const HeadPaint& p = Paints();
  Cone({m, {0, 0, -0.55f}, {0.8f, 0.6f, 0.8f}, {-90.0f, 0, 0}}, p.red);
  Disc(m, {0, 0, 0.05f}, 0.8f, 0.7f, p.white);
  Around(4, 0.55f, [&](glm::vec3 at, float d) {
    Shape({m, at + glm::vec3(0, 0, 0.2f), {0.55f, 0.1f, 0.5f}, {0, 0, d}}, MeshKind::Cube, p.red);
  });
}

void Mace(GameObject* m) {  // a ball bristling with spikes
  const HeadPaint& p = Paints();
  Shape({m, {}, glm::vec3(0.95f)}, MeshKind::Sphere, p.purple);
  Around(8, 0.55f, [&](glm::vec3 at, float d) {
    Cone({m, at, {0.28f, 0.45f, 0.28f}, {0, 0, d - 90.0f}}, p.silver);
  });
  Cone({m, {0, 0, -0.5f}, {0.3f, 0.4f, 0.3f}, {-90.0f, 0, 0}}, p.silver);
}

void Twin(GameObject* m) {  // two small cutters on a bar
  const HeadPaint& p = Paints();
  Shape({m, {0, 0, 0.1f}, {1.1f, 0.22f, 0.22f}}, MeshKind::Cube, p.steel);
  for (const float x : {-0.5f, 0.5f}) {
    Disc(m, {x, 0, 0}, 0.6f, 0.5f, p.green);
    for (int i = 0; i < 4; ++i)
      Shape({m, {x, 0, -0.15f}, {0.75f, 0.1f, 0.3f}, {0, 0, 45.0f * i}}, MeshKind::Cube, p.silver);
  }
}

void Star(GameObject* m) {  // five long points
  const HeadPaint& p = Paints();
  Disc(m, {}, 0.5f, 0.4f, p.gold);
  Around(5, 0.45f, [&](glm::vec3 at, float d) {
    Shape({m, at, {0.75f, 0.24f, 0.25f}, {0, 0, d}}, MeshKind::Cube, p.cyan);
    Shape({m, at * 1.55f, {0.28f, 0.28f, 0.22f}, {0, 0, d + 45.0f}}, MeshKind::Cube, p.cyan);
  });
}

void Crusher(GameObject* m) {  // a broad hammer block with studs
  const HeadPaint& p = Paints();
  Shape({m, {}, {1.6f, 0.6f, 0.6f}}, MeshKind::Cube, p.steel);
  for (const float x : {-0.6f, -0.2f, 0.2f, 0.6f})
    Shape({m, {x, 0, -0.35f}, glm::vec3(0.22f)}, MeshKind::Sphere, p.gold);
  Shape({m, {0, 0, 0.2f}, {0.35f, 1.2f, 0.35f}}, MeshKind::Cube, p.black);
}

void Auger(GameObject* m) {  // four twisted blades like a screw seen end on
  const HeadPaint& p = Paints();
  Disc(m, {}, 0.4f, 0.8f, p.black);
  Around(4, 0.45f, [&](glm::vec3 at, float d) {
    Shape({m, at + glm::vec3(0, 0, -0.1f * (d / 90.0f)), {0.75f, 0.32f, 0.08f}, {30.0f, 0, d}},
          MeshKind::Cube, p.green);
  });
}

struct HeadModel {
  const char* name;
  void (*build)(GameObject* model);
};

constexpr HeadModel kHeads[] = {
    {"Head_Cutter", Cutter},   {"Head_Bit", Bit},     {"Head_Saw", Saw},   {"Head_Claw", Claw},
    {"Head_Rocket", Rocket},   {"Head_Mace", Mace},   {"Head_Twin", Twin}, {"Head_Star", Star},
    {"Head_Crusher", Crusher}, {"Head_Auger", Auger},
};

// The head's object carries the spin and its animator; the shapes are its children.
GameObject* BuildHead(const HeadModel& head, bool bonus, GameObject* parent) {
  GameObject* model = GameObject::Create(bonus ? BonusHeadName(head.name) : head.name, parent);
  model->AddComponent<Animator>()->SetController(DrillController());
  model->AddComponent<DrillSpin>();
  head.build(model);
  if (bonus) Disc(model, {0, 0, 0.3f}, 2.1f, 0.08f, Paints().gold);  // the golden ring
  return model;
}

}  // namespace

std::string BonusHeadName(const std::string& head) { return head + "_Bonus"; }

const std::vector<std::string>& SkinHeadNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const HeadModel& head : kHeads) all.emplace_back(head.name);
    return all;
  }();
  return names;
}

void RegisterSkinHeads() {
  for (const HeadModel& head : kHeads)
    for (const bool bonus : {false, true})
      Prefab::Register(
          bonus ? BonusHeadName(head.name) : head.name,
          [&head, bonus](GameObject* parent) { return BuildHead(head, bonus, parent); });
}

}  // namespace dh::content
