#include "content/digging_part.h"

#include <algorithm>
#include <cmath>

#include "content/game_scene.h"
#include "content/items_table.h"
#include "content/level_layout.h"
#include "economy/skin_applicator.h"
#include "economy/upgrade.h"
#include "economy/upgrade_fx.h"
#include "gameplay/excavator/arm_reach.h"
#include "gameplay/excavator/cam.h"
#include "gameplay/excavator/camera_framing.h"
#include "gameplay/excavator/dig_effects.h"
#include "gameplay/excavator/head.h"
#include "gameplay/steering/control.h"
#include "gameplay/steering/input_switch.h"
#include "gameplay/steering/tap_control.h"
#include "gameplay/steering/tap_control_panel.h"
#include "gameplay/wall/gem_spawner.h"
#include "gameplay/wall/lost_blocks.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "kernel/block_state.h"
#include "kernel/physics_layers.h"
#include "kernel/remote_config.h"
#include "kernel/upgrade_costs.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/joystick.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/table_reader.h"
#include "platform/engine/ui.h"

namespace dh::content {
namespace {

using namespace layout;

// --- Pictures and materials ---

// One entry of levels.json. Only the picture is read; the name and block
// count are notes for whoever edits the list.
struct LevelEntry {
  std::string file;
  std::string name;
  int32_t blocks = 0;

  template <class F>
  void Fields(F&& field) {
    field("file", file, table::Required, table::Length{1});
    field("name", name);
    field("blocks", blocks, table::Range{0, 6400});
  }
};

struct LevelsFile {
  std::vector<LevelEntry> levels;
  std::vector<LevelEntry> houseLevels;
  std::optional<LevelEntry> bonus;

  template <class F>
  void Fields(F&& field) {
    field("levels", levels, table::Required, table::Length{1});
    field("houseLevels", houseLevels, table::Required, table::Length{1});
    field("bonus", bonus, table::Required);
  }
};

// An entry whose file the reader refused has no picture: a full wall.
LevelPicture ListedPicture(const std::string& folder, const LevelEntry& entry) {
  if (entry.file.empty()) return nullptr;
  return MapCreatorEditor::PictureFile(folder + "/" + entry.file);
}

// A list the file lacks still gives one level, with a full wall.
std::vector<LevelPicture> ListedPictures(const std::string& folder,
                                         const std::vector<LevelEntry>& entries) {
  std::vector<LevelPicture> pictures;
  for (const LevelEntry& entry : entries) pictures.push_back(ListedPicture(folder, entry));
  if (pictures.empty()) pictures.push_back(nullptr);
  return pictures;
}

// A level material per picture: the picture itself is the texture, and each
// block's texture coordinate lands on its own cell, so the wall shows the
// picture's colours. The texture is drawn from the picture as the wall keeps
// it, decoded when first needed; one that did not load is plain stone, as is
// the wall of a level without a picture.
MaterialPtr PictureMaterial(const std::string& name, const LevelPicture& picture) {
  MaterialPtr material = Material::Create(name);
  if (picture)
    material->SetTexture(picture);
  else
    material->SetColor({0.72f, 0.66f, 0.6f, 1.0f});
  return material;
}

// The optimised form: the same look drawn without lighting.
MaterialPtr Optimised(const MaterialPtr& material) {
  MaterialPtr cheap = Material::Create(material->Name() + " (optimised)");
  cheap->SetColor(material->Color());
  if (material->TextureImage())
    cheap->SetTexture(material->TextureImage());
  else
    cheap->SetTexture(material->Texture());
  cheap->SetUnlit(true);
  return cheap;
}

void FillLooks(MapCreatorEditor& generator) {
  const LevelPictures& pictures = LoadLevelPictures();
  generator._sprite = pictures.Levels;
  generator._spriteAb = pictures.Houses;
  generator._bonusLevelSprite = pictures.Bonus;
  for (size_t i = 0; i < pictures.Levels.size(); ++i) {
    auto material = PictureMaterial("Level " + std::to_string(i + 1), pictures.Levels[i]);
    generator._OptimizedMaterials.push_back(Optimised(material));
    generator._materials.push_back(std::move(material));
  }
  for (size_t i = 0; i < pictures.Houses.size(); ++i)
    generator._optimizedMaterialsAB.push_back(
        Optimised(PictureMaterial("House " + std::to_string(i + 1), pictures.Houses[i])));
  generator._bonusLevelMaterial = PictureMaterial("Bonus", pictures.Bonus);
}

// --- Scene pieces ---

MaterialPtr Paint(const char* name, glm::vec3 rgb) {
  MaterialPtr material = Material::Create(name);
  material->SetColor({rgb, 1.0f});
  return material;
}

// A box that is only seen: scenery that nothing touches.
GameObject* Scenery(const char* name, const glm::vec3& position, const glm::vec3& size,
                    const MaterialPtr& look, GameObject* parent = nullptr, float angleDegrees = 0) {
  GameObject* go = GameObject::Create(name, parent);
  Transform* t = go->GetTransform();
  t->SetLocalPosition(position);
  t->SetLocalEulerAngles({0.0f, 0.0f, angleDegrees});
  t->SetLocalScale(size);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
  return go;
}

// A box the broken blocks land on and slide along.
GameObject* Solid(const char* name, const glm::vec3& position, const glm::vec3& size,
                  float angleDegrees, const MaterialPtr& look) {
  GameObject* go = Scenery(name, position, size, look, nullptr, angleDegrees);
  go->SetLayer(layers::kWall);
  go->AddComponent<BoxCollider>()->SetFriction(0.0f);
  return go;
}

// A collider nothing sees: it keeps broken blocks in play where a visible
// wall would hide the wall's picture.
void Barrier(const char* name, float left, float right, float bottom, float top) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layers::kWall);
  go->GetTransform()->SetPosition({(left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f});
  go->GetTransform()->SetLocalScale({right - left, top - bottom, 1.0f});
  go->AddComponent<BoxCollider>()->SetFriction(0.0f);
}

// Above the walls of the pit and the floor's high end, up past the wall's
// top: a block the head knocks sideways, however high, comes down onto the
// floor or into the pit instead of onto the excavator or off the level.
void BuildSideStops() {
  const float top = kWallOrigin.y + kWallSize + 3.0f;
  Barrier("PitStop", kPitLeft - 0.2f, kPitLeft, kGroundTop, top);
  Barrier("FarStop", kFloorHigh.x, kFloorHigh.x + 0.2f, kFloorHigh.y, top);
}

// Below the level, from far left to far right: a block that still left the
// playfield falls into this net and is taken out of play (see LostBlocks).
void BuildSafetyNet() {
  constexpr float kWide = 60.0f, kDeep = 20.0f;
  const float top = kPitBottom - 1.5f;  // below the pit's bottom and the earth's top
  GameObject* net = GameObject::Create("LostBlocks");
  net->SetLayer(layers::kWall);
  net->GetTransform()->SetPosition({kFloorHigh.x * 0.5f, top - kDeep * 0.5f, 0.0f});
  net->GetTransform()->SetLocalScale({2.0f * kWide, kDeep, 1.0f});
  net->AddComponent<BoxCollider>()->SetTrigger(true);
  net->AddComponent<LostBlocks>();
}

// The earth the excavator, the floor and the pit are dug into; it runs back
// from the wall so that its top shows below the camera.
void BuildGround(float floorSlope, float floorLength) {
  const MaterialPtr earth = Paint("Earth", {0.5f, 0.36f, 0.24f});
  constexpr float kDepth = 12.0f;
  constexpr float kBack = kDepth * 0.5f - 0.6f;  // the front face just before the floor's
  constexpr float kWide = 30.0f;
  const auto slab = [&](float left, float right, float bottom, float top) {
    Scenery("Earth", {(left + right) * 0.5f, (bottom + top) * 0.5f, kBack},
            {right - left, top - bottom, kDepth}, earth);
  };
  slab(kPitLeft - kWide, kFloorHigh.x + kWide, kPitBottom - 12.0f, kPitBottom);
  slab(kPitLeft - kWide, kPitLeft - 0.2f, kPitBottom, kGroundTop);     // the excavator's
  slab(kFloorHigh.x, kFloorHigh.x + kWide, kPitBottom, kFloorHigh.y);  // beyond the floor
  // Under the floor: the same slope, thick enough to reach the pit's bottom.
  const glm::vec3 middle = (kFloorLow + kFloorHigh) * 0.5f;
  constexpr float kThickness = 4.0f;
  const float a = floorSlope / kDegreesPerRadian;
  const float down = 0.2f + kThickness * 0.5f;
  const glm::vec3 below{std::sin(a) * down, -std::cos(a) * down, kBack};
  Scenery("Earth", middle + below, {floorLength, kThickness, kDepth}, earth, nullptr, floorSlope);
}

// The pit at the floor's low end is the sell point's bin: painted walls on
// three sides, open to the camera above a low lip.
void BuildPit() {
  const MaterialPtr bin = Paint("SellBin", {0.2f, 0.62f, 0.32f});
  const MaterialPtr lip = Paint("SellBinLip", {0.98f, 0.78f, 0.15f});
  const float width = kFloorLow.x - kPitLeft, middle = kSellPoint.x;
  Solid("Pit", {middle, kPitBottom - 0.1f, 0.0f}, {width + 0.4f, 0.2f, 1.0f}, 0.0f, bin);
  // The side towards the excavator stands a little above the ground.
  const float sideTop = kGroundTop + 0.4f;
  Solid("PitWall", {kPitLeft - 0.1f, (kPitBottom + sideTop) * 0.5f, 0.0f},
        {0.2f, sideTop - kPitBottom, 1.0f}, 0.0f, bin);
  Scenery("PitSide", {kFloorLow.x + 0.1f, (kFloorLow.y + kPitBottom) * 0.5f, 0.0f},
          {0.2f, kFloorLow.y - kPitBottom, 1.0f}, bin);
  const float depth = sideTop - kPitBottom;
  Scenery("PitBack", {middle, kPitBottom + depth * 0.5f, 0.55f}, {width + 0.2f, depth, 0.1f}, bin);
  Scenery("PitLip", {middle, kPitBottom + 0.25f, -0.55f}, {width + 0.2f, 0.5f, 0.1f}, lip);
}

// The floor under the wall and the pit it ends in.
void BuildFloor() {
  const MaterialPtr floor = Paint("Floor", {0.62f, 0.6f, 0.56f});
  const glm::vec3 run = kFloorHigh - kFloorLow;
  const float slope = std::atan2(run.y, run.x) * kDegreesPerRadian;
  const float length = std::hypot(run.x, run.y);
  Solid("Floor", (kFloorLow + kFloorHigh) * 0.5f - glm::vec3(0.0f, 0.1f, 0.0f),
        {length, 0.2f, 1.0f}, slope, floor);
  BuildPit();
  BuildSideStops();
  BuildSafetyNet();
  BuildGround(slope, length);
}

// Tap steering casts against this plane, in the wall's plane so that the
// target is where the finger points; it touches nothing.
void BuildTapPlane() {
  GameObject* plane = GameObject::Create("TapPlane");
  plane->SetLayer(layers::kTapPlane);
  plane->GetTransform()->SetPosition({kWallOrigin.x + kWallSize * 0.5f, 6.0f, 0.0f});
  plane->GetTransform()->SetLocalScale({60.0f, 60.0f, 0.05f});
  auto* planeCollider = plane->AddComponent<BoxCollider>();
  planeCollider->SetTrigger(true);
  for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(layers::kTapPlane, layer);
}

// The wall: one block per cell of the level picture, drawn as one mesh.
void BuildBlocks() {
  GameObject* wall = GameObject::Create("Wall");
  wall->GetTransform()->SetPosition(kWallOrigin);
  auto* generator = wall->AddComponent<MapCreatorEditor>();
  // Each block's texture coordinate lands on its own cell of the picture
  // (the steps the pictures are reduced for, see MapCreatorEditor::CellPicture).
  generator->X = generator->Y = 1.0f / Map::kColumns;
  auto* mesh = wall->AddComponent<WallMesh>();
  GameObject* grid = GameObject::Create("Blocks", wall);
  grid->GetTransform()->SetLocalScale(glm::vec3(kBlockSize));
  auto* map = grid->AddComponent<Map>();
  auto* gems = grid->AddComponent<GemSpawner>();
  gems->_brick = Prefab::Get(kGemTemplate);

  std::vector<GameObject*> blocks;
  blocks.reserve(Map::kCells);
  for (int r = 0; r < Map::kRows; ++r)
    for (int c = 0; c < Map::kColumns; ++c) {
      GameObject* block = GameObject::Create("Block", grid);
      block::MarkIntact(*block);
      block->SetLayer(layers::kWall);
      block->GetTransform()->SetLocalPosition({c + 0.5f, r + 0.5f, 0.0f});
      block->AddComponent<BoxCollider>();
      blocks.push_back(block);
    }
  mesh->SetBlocks(blocks);

  generator->_map = map;
  generator->_parent = grid;
  generator->_simpleMeshRen = mesh;
  FillLooks(*generator);
  mesh->SetSharedMaterial(generator->_materials.empty() ? Material::Create("Level")
                                                        : generator->_materials.front());
}

void BuildWall() {
  layers::DefineNames();
  BuildBlocks();
  BuildFloor();
  BuildTapPlane();
}

// The camera's resting place and follow are local to its rig (see kCameraRig).
void BuildCamera() {
  GameObject* rig = GameObject::Create("CameraRig");
  rig->GetTransform()->SetPosition(kCameraRig);
  GameObject* go = GameObject::Create("Main Camera", rig);
  go->SetTag("MainCamera");
  auto* camera = go->AddComponent<Camera>();
  camera->SetFieldOfView(60.0f);
  // Framed for 9:16; a taller phone sees more ground and sky, as wide.
  camera->SetWidthKeptBelowAspect(9.0f / 16.0f);
  auto* cam = go->AddComponent<Cam>();
  cam->camera = camera;
  go->GetTransform()->SetLocalPosition(cam->BasePosition);
  auto* framing = go->AddComponent<CameraFraming>();
  framing->cam = cam;
  framing->map = FindObjectOfType<Map>();
  framing->menuArea = {kMenuPictureArea.min, kMenuPictureArea.max};
  framing->runArea = {kRunArea.min, kRunArea.max};
  framing->scenery = {kSceneryInView.min, kSceneryInView.max};
  framing->excavator = {kExcavatorInView.min, kExcavatorInView.max};
}

// Chips where a block breaks, and the camera's rig to shake when a big chunk
// comes down (DigEffects); the drill head tells it of each break.
void BuildDigEffects() {
  constexpr int kBursts = 12;
  GameObject* go = GameObject::Create("DigEffects");
  auto* effects = go->AddComponent<DigEffects>();
  for (int i = 0; i < kBursts; ++i) {
    auto* burst = GameObject::Create("Chips", go)->AddComponent<ParticleSystem>();
    auto& look = burst->Configure();
    look.playOnAwake = false;
    look.duration = 0.05f;
    look.burstCount = 8;
    look.emissionRate = 0.0f;
    look.startLifetime = 0.45f;
    look.startSpeed = 3.0f;
    look.spreadAngle = 75.0f;
    look.startSize = 0.12f;
    look.gravity = 9.0f;
    look.startColor = {0.95f, 0.88f, 0.75f, 1.0f};
    look.endColor = {0.8f, 0.7f, 0.55f, 0.0f};
    look.maxParticles = 8;
    effects->bursts.push_back(burst);
  }
  // The rig the main camera hangs under (another "CameraRig" carries the camera's animator).
  if (GameObject* camera = GameObject::Find("Main Camera"))
    if (Transform* rig = camera->GetTransform()->Parent()) effects->shaken = rig->GetGameObject();
}

// The sun: high over the camera's left shoulder, so the wall's face is
// well lit, the tops of the excavator and the floor are bright and their
// fronts a little darker. Its shadows fall on the walls that receive them
// from the meshes in front of those walls that cast them; the ground and
// the pit never cast (they lie behind or below the wall).
void BuildLight() {
  GameObject* go = GameObject::Create("Directional Light");
  go->GetTransform()->SetEulerAngles({40.0f, 20.0f, 0.0f});
  auto* light = go->AddComponent<Light>();
  light->SetColor({1.0f, 0.96f, 0.88f});
  light->SetIntensity(1.0f);
  light->SetAmbientColor({0.5f, 0.5f, 0.56f});
  light->SetShadows(true);
}

// --- The excavator ---

struct ExcavatorPaint {
  MaterialPtr body = Paint("ExcavatorBody", {0.98f, 0.72f, 0.1f});
  MaterialPtr arm = Paint("Arm", {0.95f, 0.58f, 0.08f});
  MaterialPtr steel = Paint("Steel", {0.28f, 0.28f, 0.3f});
  MaterialPtr glass = Paint("Glass", {0.25f, 0.42f, 0.55f});
  MaterialPtr cutter = Paint("Cutter", {0.75f, 0.77f, 0.8f});
};
// One set for the scene's life: every arm model shares it.
const ExcavatorPaint& ExcavatorLooks() {
  static const ExcavatorPaint paint;
  return paint;
}

// A joint: a drum facing the camera with a hub in its middle.
std::pair<MeshRenderer*, MeshRenderer*> Joint(GameObject* parent, glm::vec3 at, float size) {
  const ExcavatorPaint& paint = ExcavatorLooks();
  GameObject* drum = Scenery("JointOuter", at, {size, size, 0.5f}, paint.arm, parent);
  drum->GetComponent<MeshRenderer>()->SetMesh("arm_joint");
  GameObject* hub = Scenery("JointCenter", at + glm::vec3(0, 0, -0.26f),
                            {size * 0.45f, size * 0.45f, 0.05f}, paint.steel, parent);
  hub->GetComponent<MeshRenderer>()->SetMesh("arm_joint");
  return {drum->GetComponent<MeshRenderer>(), hub->GetComponent<MeshRenderer>()};
}

// The skin's looks: its head model on the drill head, its materials on the
// boom and the two joints (the shoulder's, and the wrist's that rides with
// the head behind its model).
void DressArm(GameObject& arm, GameObject& head, MeshRenderer& boom) {
  auto* skin = arm.AddComponent<SkinApplicator>();
  skin->HeadParent = &head;
  skin->Cylinders = {&boom};
  const auto [shoulder, shoulderHub] = Joint(&arm, kShoulder, 0.55f);
  const auto [wrist, wristHub] = Joint(&head, {0.0f, 0.0f, 0.45f}, 0.5f);
  skin->OutsideJoints = {shoulder, wrist};
  skin->InsideJoints = {shoulderHub, wristHub};
}

GameObject* BuildArm(int lengthLevel, GameObject* parent) {
  GameObject* arm = GameObject::Create(ArmTemplateName(lengthLevel), parent);
  auto* reach = arm->AddComponent<dh::ArmReach>();
  reach->shoulder = kShoulder;
  reach->reach = ArmLength(lengthLevel);

  GameObject* boom = GameObject::Create("Boom", arm);
  boom->GetTransform()->SetLocalPosition(kShoulder);
  boom->GetTransform()->SetLocalScale({1.0f, 0.24f + 0.01f * lengthLevel, 0.24f});
  auto* boomLook = boom->AddComponent<MeshRenderer>();
  boomLook->SetSharedMaterial(ExcavatorLooks().arm);

  GameObject* head = GameObject::Create("Head", arm);
  head->SetLayer(layers::kExcavator);
  head->GetTransform()->SetLocalPosition(kShoulder + glm::vec3(1.0f, 0.6f, 0.0f));
  auto* capsule = head->AddComponent<CapsuleCollider>();
  capsule->SetTrigger(true);
  capsule->SetDirection(2);  // along z: a circle in the wall's plane
  capsule->SetHeight(2.0f);
  // A solid core inside the digging ring: the head presses against the wall
  // and has to drill through it instead of flying past the blocks.
  head->AddComponent<SphereCollider>()->SetRadius(0.2f);
  // The same circle again, 0.08 in front of the core: as far as the broken
  // blocks' plane was moved out (0.25 to 0.33) to clear the standing wall, so
  // the head meets the loose blocks it met before and the dig plays as it was
  // tuned: a big (boosted) head shoves most of them, the smallest none.
  constexpr float kShoveLead = 0.08f;
  auto* front = head->AddComponent<SphereCollider>();
  front->SetRadius(0.2f);
  front->SetCenter({0.0f, 0.0f, -kShoveLead / Upgrade::kHeadDepthScale});
  auto* body = head->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetKinematic(true);
  auto* drill = head->AddComponent<Head>();
  drill->_rigs = {body};

  reach->head = head;
  reach->boom = boom;
  DressArm(*arm, *head, *boomLook);
  return arm;
}

// Arm models for every length level the shop can sell: its own price list or
// a longer remote one.
int ArmLevels() {
  size_t prices = 0;
  if (GameObject* manager = GameObject::Find("Manager"))
    if (auto* costs = manager->GetComponent<UpgradeCosts>()) prices = costs->longCosts.size();
  if (const auto& remote = RemoteConfig::ShopConfig.LengthUpgrades)
    prices = std::max(prices, remote->size());
  return static_cast<int>(prices) + 1;
}

void BuildExcavator() {
  const ExcavatorPaint& paint = ExcavatorLooks();
  GameObject* excavator = GameObject::Create("Excavator");
  excavator->GetTransform()->SetPosition(kExcavator);
  const float base = kGroundTop - kExcavator.y;  // the tracks stand on the ground
  Scenery("Tracks", {0.0f, base + 0.2f, 0.0f}, {1.9f, 0.4f, 0.9f}, paint.steel, excavator);
  Scenery("Body", {-0.1f, base + 0.7f, 0.0f}, {1.7f, 0.6f, 0.8f}, paint.body, excavator);
  GameObject* cab =
      Scenery("Cab", {0.25f, base + 1.3f, 0.0f}, {0.75f, 0.6f, 0.7f}, paint.body, excavator);
  Scenery("Window", {0.1f, 0.05f, -0.51f}, {0.6f, 0.6f, 0.02f}, paint.glass, cab);
  // The block the arm turns on, around its shoulder.
  const glm::vec3 shoulder = kArmOrigin + kShoulder - kExcavator;
  Scenery("Mount", shoulder, {0.4f, 0.4f, 0.5f}, paint.steel, excavator);
}

// --- Steering ---

SpriteRenderer* Sprite(const char* name, GameObject* parent, const char* sprite, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* look = go->AddComponent<SpriteRenderer>();
  look->SetSprite(sprite);
  look->SetSize(size);
  return look;
}

void BuildTapControl(GameObject* manager) {
  auto* tap = manager->AddComponent<TapControl>();
  // The guide line: its object turns from the target to the head and
  // stretches along its z to span the distance; the first child is the
  // visible strip, the target marker sits at the line's origin.
  // The line looks along the wall's plane with the world's up, so its own x
  // axis points at the camera: both pictures are turned to lie in its y-z
  // plane, facing the camera (the strip's length along the line's z).
  GameObject* line = GameObject::Create("WayTrajectory");
  GameObject* strip = GameObject::Create("Strip", line);
  strip->GetTransform()->SetLocalEulerAngles({0.0f, 90.0f, 90.0f});
  SpriteRenderer* stripLook = Sprite("Look", strip, "tap_line", {0.2f, 1.0f});
  SpriteRenderer* marker = Sprite("Target", line, "tap_target", {0.6f, 0.6f});
  marker->GetTransform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  tap->wayTrajectory = line;
  tap->directionSprites = {stripLook, marker};
  tap->minDistanceColor = {0.3f, 1.0f, 0.4f, 0.9f};
  tap->maxDistanceColor = {1.0f, 1.0f, 1.0f, 0.6f};
  GameObject* hint = GameObject::Create("TapHint");
  hint->GetTransform()->SetPosition({kWallOrigin.x + kWallSize * 0.5f, 4.0f, -0.3f});
  Sprite("Look", hint, "tap_hint", {2.4f, 2.4f});
  tap->_guide = hint;
}

// The steering canvas: both joysticks and the full-screen tap panel; the
// input switch shows the one the remote settings choose.
void BuildControlsCanvas() {
  GameObject* root = GameObject::Create("ControlsCanvas");
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  auto* chooser = root->AddComponent<InputSwitch>();
  chooser->thisCanvas = canvas;

  Joystick::Look look{.BackgroundSprite = "joystick_background", .HandleSprite = "joystick_handle"};
  chooser->DefaultJoystick = Joystick::Create(root, JoystickMode::Fixed, look, "DefaultJoystick");
  chooser->NewJoystick = Joystick::Create(root, JoystickMode::Floating, look, "NewJoystick");

  GameObject* panel = GameObject::Create("TapPanel", root);
  panel->AddComponent<RectTransform>()->Stretch();
  auto* touchable = panel->AddComponent<UiImage>();
  touchable->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // invisible, but takes touches
  panel->AddComponent<TapControlPanel>();
  chooser->TapPanel = panel;
}

void WireExcavator() {
  GameObject* manager = GameObject::Find("Manager");
  if (!manager) manager = GameObject::Create("Manager");
  BuildTapControl(manager);
  BuildControlsCanvas();
  auto* control = manager->AddComponent<Control>();
  control->_speedKf = 3.0f;
  auto* upgrade = manager->AddComponent<Upgrade>();
  for (int level = 0; level < ArmLevels(); ++level) {
    const std::string name = ArmTemplateName(level);
    Prefab::Register(name, [level](GameObject* parent) { return BuildArm(level, parent); });
    upgrade->_stickLevels.push_back(Prefab::Get(name));
  }
}

// One purchase effect per permanent item that has one, a burst of sparks
// over the excavator.
void BuildUpgradeEffects() {
  const ItemsTable table = LoadItemsTable();
  float x = -1.2f;
  for (const std::string& id : table.Roles.Effects) {
    GameObject* go = GameObject::Create("UpgradeFX " + id);
    go->GetTransform()->SetPosition({x, 1.4f, -0.5f});
    x += 0.6f;
    auto* effect = go->AddComponent<UpgradeFX>();
    effect->upgradeItem = table.Find(id);
    GameObject* sparks = GameObject::Create("Sparks", go);
    auto& look = sparks->AddComponent<ParticleSystem>()->Configure();
    look.duration = 1.5f;
    look.burstCount = 30;
    look.emissionRate = 20.0f;
    look.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    look.gravity = 4.0f;
    effect->FX = sparks;
  }
}

void RegisterGemTemplate() {
  Prefab::Register(kGemTemplate, [](GameObject* parent) {
    GameObject* gem = GameObject::Create(kGemTemplate, parent);
    gem->GetTransform()->SetLocalScale(glm::vec3(0.6f));
    auto* look = gem->AddComponent<MeshRenderer>();
    look->SetMesh(MeshKind::Sphere);
    auto material = Material::Create("Gem");
    material->SetColor({0.3f, 0.9f, 1.0f, 1.0f});
    look->SetSharedMaterial(material);
    return gem;
  });
}

}  // namespace

std::string ArmTemplateName(int lengthLevel) { return "Arm_" + std::to_string(lengthLevel); }

LevelPictures ReadLevelPictures(const std::string& text, const std::string& folder) {
  const LevelsFile file =
      table::ReadTableText<LevelsFile>(text, std::string(kLevelsFolder) + "/levels.json");
  LevelPictures pictures;
  pictures.Levels = ListedPictures(folder, file.levels);
  pictures.Houses = ListedPictures(folder, file.houseLevels);
  if (file.bonus) pictures.Bonus = ListedPicture(folder, *file.bonus);
  return pictures;
}

const LevelPictures& LoadLevelPictures() {
  static const LevelPictures pictures = [] {
    const std::string list = std::string(kLevelsFolder) + "/levels.json";
    const auto text = Assets::ReadText(list);
    return ReadLevelPictures(text.value_or(""), kLevelsFolder);
  }();
  return pictures;
}

void AddDiggingParts() {
  RegisterGemTemplate();
  AddGameScenePart("Wall", BuildWall);
  AddGameScenePart("Camera", BuildCamera);
  AddGameScenePart("DigEffects", BuildDigEffects);
  AddGameScenePart("Light", BuildLight);
  AddGameScenePart("Excavator", BuildExcavator, WireExcavator);
  AddGameScenePart("UpgradeEffects", BuildUpgradeEffects);
}

}  // namespace dh::content
