/*
 * Builds the boosters' objects for the game scene in code, from shapes, colliders, particles and
 * gameplay components. AddBoosterParts registers three templates by name and one scene part; when
 * that part runs, BuildBoosters sets up the manager's components and then the standing objects.
 * Objects are joined by writing pointers and templates into the components' public fields: the
 * launcher gets the missile, the missile its explosion, the spawn point the pickup. The rewards
 * and the launcher start switched off. Places on the floor and around the arm follow the shared
 * layout constants.
 */
#include "content/boosters_part.h"

#include <cmath>

#include "content/flow_part.h"
#include "content/game_scene.h"
#include "content/items_table.h"
#include "content/level_layout.h"
#include "gameplay/bonus/bonus_fx.h"
#include "gameplay/bonus/bonus_level_manager.h"
#include "gameplay/boosters/boards.h"
#include "gameplay/boosters/boost_conditions.h"
#include "gameplay/boosters/booster.h"
#include "gameplay/boosters/booster_spawn.h"
#include "gameplay/boosters/excavator_booster_controller.h"
#include "gameplay/boosters/missile.h"
#include "gameplay/boosters/missile_launcher.h"
#include "gameplay/boosters/multyplyer.h"
#include "gameplay/boosters/tnt.h"
#include "gameplay/boosters/treadmill_controller.h"
#include "gameplay/excavator/rotate.h"
#include "kernel/physics_layers.h"
#include "kernel/upgrade_costs.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/texture_scroller.h"

namespace dh::content {
namespace {

using namespace layout;

MaterialPtr Paint(const char* name, glm::vec4 rgba, bool unlit = false) {
  MaterialPtr material = Material::Create(name);
  material->SetColor(rgba);
  material->SetUnlit(unlit);
  return material;
}

struct BoosterPaint {
  MaterialPtr gold = Paint("PickupGold", {1.0f, 0.8f, 0.15f, 1.0f}, true);
  MaterialPtr ring = Paint("PickupRing", {1.0f, 0.45f, 0.1f, 1.0f});
  MaterialPtr tnt = Paint("Tnt", {0.85f, 0.12f, 0.1f, 1.0f});
  MaterialPtr fuse = Paint("TntFuse", {0.95f, 0.9f, 0.8f, 1.0f});
  MaterialPtr steel = Paint("LauncherSteel", {0.3f, 0.32f, 0.34f, 1.0f});
  MaterialPtr olive = Paint("LauncherBody", {0.36f, 0.45f, 0.2f, 1.0f});
  MaterialPtr missile = Paint("MissileBody", {0.92f, 0.92f, 0.9f, 1.0f});
  MaterialPtr nose = Paint("MissileNose", {0.9f, 0.15f, 0.12f, 1.0f});
  MaterialPtr wood = Paint("Boards", {0.55f, 0.36f, 0.18f, 1.0f});
};
// Made on the first call and kept for the process, so every pickup and missile built later shares
// these materials. Recolouring one of them at run time would recolour everything that uses it.
const BoosterPaint& Looks() {
  static const BoosterPaint paint;
  return paint;
}

// Only for show: no collider is added, so touching is left to the object it hangs under. The size
// is the object's own scale, which anything hung beneath it would inherit.
GameObject* Shape(const char* name, GameObject* parent, MeshKind mesh, const MaterialPtr& look,
                  glm::vec3 position, glm::vec3 size, glm::vec3 degrees = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->GetTransform()->SetLocalPosition(position);
  go->GetTransform()->SetLocalEulerAngles(degrees);
  go->GetTransform()->SetLocalScale(size);
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetSharedMaterial(look);
  renderer->SetCastShadows(false);
  return go;
}

SpriteRenderer* Picture(const char* name, GameObject* parent, const char* sprite, float size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* look = go->AddComponent<SpriteRenderer>();
  look->SetSprite(sprite);
  look->SetSize({size, size});
  return look;
}

ParticleSystem* Effect(const char* name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent);
  return go->AddComponent<ParticleSystem>();
}

// --- The pickup and its rewards ---

// A reward that floats up from the pickup with its picture and label.
GameObject* Reward(const char* name, GameObject* pickup, const char* sprite, bool label) {
  GameObject* reward = GameObject::Create(name, pickup);
  // Negative z is the camera's side, so the picture and label stand in front of the pickup's
  // model.
  reward->GetTransform()->SetLocalPosition({0.0f, 0.0f, -0.3f});
  if (sprite) Picture("Icon", reward, sprite, 0.7f);
  auto* effect = reward->AddComponent<Multyplyer>();
  if (label) {
    GameObject* text = GameObject::Create("Label", reward);
    text->GetTransform()->SetLocalPosition({0.0f, 0.55f, -0.05f});
    auto* mesh = text->AddComponent<TextMesh>();
    mesh->SetFontSize(0.4f);
    mesh->SetColor({1.0f, 0.95f, 0.4f, 1.0f});
    effect->_t = mesh;
  }
  // The pickup carries all its rewards from the start; switched off, they stay unseen until one is
  // given.
  reward->SetActive(false);
  return reward;
}

// The TNT blast: a crate with a fuse, its reach a trigger 0.9 across.
GameObject* TntReward(GameObject* pickup) {
  const BoosterPaint& paint = Looks();
  GameObject* tnt = GameObject::Create("TNT", pickup);
  // The drill head's layer, while the blocks and the pickup itself are on the wall layer.
  tnt->SetLayer(layers::kExcavator);
  tnt->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  auto* reach = tnt->AddComponent<SphereCollider>();
  reach->SetTrigger(true);
  // This is a radius: unscaled, the trigger spans 1.8 units from side to side.
  reach->SetRadius(0.9f);
  Shape("Crate", tnt, MeshKind::Cube, paint.tnt, {0.0f, 0.0f, -0.3f}, {0.45f, 0.45f, 0.3f});
  Shape("Fuse", tnt, MeshKind::Cylinder, paint.fuse, {0.0f, 0.3f, -0.3f}, {0.05f, 0.15f, 0.05f});
  ParticleSystem* blast = Effect("Blast", tnt);
  auto& look = blast->Configure();
  look.duration = 1.5f;
  // 40 particles leave at once, and 30 a second over the 1.5 seconds add about 45 more.
  look.burstCount = 40;
  look.emissionRate = 30.0f;
  look.startLifetime = 0.7f;
  look.startSpeed = 3.0f;
  look.spreadAngle = 180.0f;
  look.startSize = 0.3f;
  look.startColor = {1.0f, 0.6f, 0.1f, 1.0f};
  look.endColor = {0.4f, 0.1f, 0.05f, 0.0f};
  tnt->AddComponent<Tnt>();
  tnt->SetActive(false);
  return tnt;
}

GameObject* BuildPickup(GameObject* parent) {
  const BoosterPaint& paint = Looks();
  GameObject* pickup = GameObject::Create(kPickupTemplate, parent);
  pickup->SetTag(Booster::kTag);
  pickup->SetLayer(layers::kWall);
  auto* sphere = pickup->AddComponent<SphereCollider>();
  // A trigger on the blocks' layer: the head can touch the pickup but is not held back by it.
  sphere->SetTrigger(true);
  sphere->SetRadius(0.3f);
  // Big enough to spot from the camera's distance: about four blocks across.
  GameObject* model = GameObject::Create("Model", pickup);
  Shape("Core", model, MeshKind::Sphere, paint.gold, {}, glm::vec3(0.46f));
  Shape("Ring", model, MeshKind::Cylinder, paint.ring, {}, {0.66f, 0.05f, 0.66f}, {90, 0, 0});
  // The spin sits on the model and not on the pickup, because the rewards hang on the pickup and
  // their labels would turn with it.
  auto* spin = model->AddComponent<Rotate>();
  spin->eulerAngles = {0.0f, 120.0f, 0.0f};

  auto* booster = pickup->AddComponent<Booster>();
  // In the order the scoring assumes (BoostConditions).
  GameObject* rewards[] = {
      Reward("Multiplier", pickup, "ui/icon_coin.png", true),
      Reward("Cash", pickup, "ui/icon_coin_large.png", true),
      Reward("Fuel", pickup, "ui/icon_fuel_large.png", false),
      Reward("Power", pickup, "ui/icon_lightning.png", false),
      TntReward(pickup),
  };
  // These indices follow the list above, so reordering it means changing them too. Each of the
  // first four gets one flag; the fifth is the TNT, which has no Multyplyer to set.
  rewards[0]->GetComponent<Multyplyer>()->_isX = true;
  rewards[1]->GetComponent<Multyplyer>()->_isCash = true;
  rewards[2]->GetComponent<Multyplyer>()->_isOil = true;
  rewards[3]->GetComponent<Multyplyer>()->_isPower = true;
  // The count comes from Booster's own slots, so a sixth slot there needs a sixth entry in the
  // list above.
  for (size_t i = 0; i < booster->_boosters.size(); ++i) booster->_boosters[i] = rewards[i];
  return pickup;
}

// Within reach: a little short of each arm's length, so the head can get there.
void BuildBoosterSpawn() {
  GameObject* spawnPoint = GameObject::Create(kBoosterSpawn);
  // At the shoulder the arm turns on, so the distances stored below are measured from the same
  // point as the arm's length.
  spawnPoint->GetTransform()->SetPosition(kArmOrigin + kShoulder);
  auto* spawn = spawnPoint->AddComponent<BoosterSpawn>();
  // One level even without a price list, so there is at least one radius. With a list, each price
  // buys one level beyond the starting one: 10 prices give 11 levels, 0 to 10.
  size_t levels = 1;
  if (GameObject* manager = GameObject::Find("Manager"))
    if (auto* costs = manager->GetComponent<UpgradeCosts>()) levels = costs->longCosts.size() + 1;
  // The index in the list is the arm's length level, so the radii must be added in order from
  // level 0. An arm 5 units long gets 4.6.
  for (size_t level = 0; level < levels; ++level)
    spawn->_radiouses.push_back(ArmLength(static_cast<int>(level)) - 0.4f);
  spawn->_boosterBoj = Prefab::Get(kPickupTemplate);
}

// --- Missiles ---

GameObject* BuildMissile(GameObject* parent) {
  const BoosterPaint& paint = Looks();
  GameObject* missile = GameObject::Create(kMissileTemplate, parent);
  missile->SetLayer(layers::kExcavator);
  auto* body = missile->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // Kinematic and without gravity, so the physics neither drops nor pushes it; the flight
  // component is given the body below to move it.
  body->SetKinematic(true);
  auto* nose = missile->AddComponent<SphereCollider>();
  nose->SetTrigger(true);
  // Centred on the missile's origin, which lies close to the tip. The body and fin hang behind it
  // at negative x and have no colliders, so only the nose touches.
  nose->SetRadius(0.15f);
  // Along its right axis, the way it flies.
  Shape("Body", missile, MeshKind::Cylinder, paint.missile, {-0.3f, 0, 0}, {0.22f, 0.35f, 0.22f},
        {0, 0, 90});
  Shape("Nose", missile, MeshKind::Sphere, paint.nose, {0.07f, 0, 0}, {0.26f, 0.22f, 0.22f});
  Shape("Fin", missile, MeshKind::Cube, paint.nose, {-0.58f, 0, 0}, {0.16f, 0.45f, 0.04f});
  ParticleSystem* trail = Effect("Trail", missile);
  // Behind the fin at -0.58, so the smoke does not start inside the model.
  trail->GetTransform()->SetLocalPosition({-0.7f, 0.0f, 0.0f});
  auto& look = trail->Configure();
  look.loop = true;
  // With a lifetime of half a second, about 20 puffs are in the air at a time.
  look.emissionRate = 40.0f;
  look.startLifetime = 0.5f;
  look.startSpeed = 0.4f;
  look.spreadAngle = 180.0f;
  look.startSize = 0.25f;
  look.startColor = {1.0f, 0.75f, 0.3f, 0.9f};
  look.endColor = {0.5f, 0.5f, 0.5f, 0.0f};
  auto* flight = missile->AddComponent<Missile>();
  flight->Speed = 9.0f;
  flight->DropRate = -6.0f;
  flight->thisRigid = body;
  flight->ExplosionEffect = Prefab::Get(kExplosionTemplate);
  return missile;
}

GameObject* BuildExplosion(GameObject* parent) {
  GameObject* explosion = GameObject::Create(kExplosionTemplate, parent);
  // The three layers differ only in colours, speed, size and count; the timing and gravity set
  // here are common to them, so a change applies to the whole blast.
  const auto burst = [explosion](const char* name, glm::vec4 from, glm::vec4 to, float speed,
                                 float size, int count) {
    auto& look = Effect(name, explosion)->Configure();
    look.duration = 0.2f;
    look.burstCount = count;
    // No steady stream: each layer's whole count leaves in the burst.
    look.emissionRate = 0.0f;
    look.startLifetime = 0.8f;
    // Speed times the 0.8 second lifetime gives the rough reach before gravity bends it: 3.6 units
    // for the fire at 4.5, about 1.3 for the smoke at 1.6.
    look.startSpeed = speed;
    look.spreadAngle = 180.0f;
    look.startSize = size;
    look.gravity = 2.0f;
    look.startColor = from;
    look.endColor = to;
  };
  // A flash the size of the blast, fire thrown out of it, smoke that lingers.
  burst("Flash", {1.0f, 0.97f, 0.75f, 1.0f}, {1.0f, 0.7f, 0.2f, 0.0f}, 0.8f, 1.8f, 6);
  burst("Fire", {1.0f, 0.85f, 0.3f, 1.0f}, {0.9f, 0.2f, 0.05f, 0.0f}, 4.5f, 0.7f, 80);
  burst("Smoke", {0.45f, 0.42f, 0.4f, 0.9f}, {0.2f, 0.2f, 0.2f, 0.0f}, 1.6f, 0.9f, 30);
  return explosion;
}

// Left of the excavator on a stand, level with the wall's lower part: its
// four angles spread the blasts up the wall's left side.
void BuildLauncher(ExcavatorBoosterController& controller) {
  const BoosterPaint& paint = Looks();
  constexpr glm::vec3 kAt{-2.6f, 2.2f, 0.0f};
  // The stand has no parent, so it stays in view while the launcher is switched off. It is lowered
  // by 0.2 to sink its foot into the earth: with the ground at 0 it runs from -0.2 to 2.0, and its
  // top ends inside the base, which spans 1.9 to 2.2.
  Shape("LauncherStand", nullptr, MeshKind::Cube, paint.steel,
        {kAt.x, (kAt.y + kGroundTop) * 0.5f - 0.2f, 0.3f}, {0.3f, kAt.y - kGroundTop, 0.3f});
  GameObject* launcher = GameObject::Create(kLauncher);
  launcher->GetTransform()->SetPosition(kAt);
  Shape("Base", launcher, MeshKind::Cube, paint.olive, {0, -0.15f, 0}, {0.6f, 0.3f, 0.5f});
  // An unscaled pivot at the launcher's origin. The tube and the launch point both hang under it,
  // so turning the barrel carries the muzzle and its direction along.
  GameObject* barrel = GameObject::Create("Barrel", launcher);
  Shape("Tube", barrel, MeshKind::Cylinder, paint.olive, {0.35f, 0, 0}, {0.22f, 0.4f, 0.22f},
        {0, 0, 90});
  GameObject* point = GameObject::Create("LaunchPoint", barrel);
  point->GetTransform()->SetLocalPosition({0.8f, 0.0f, 0.0f});
  // A separate object, so neither aiming nor switching off the launcher moves or hides it.
  GameObject* target = GameObject::Create("CameraTarget");
  target->GetTransform()->SetPosition({3.2f, 4.6f, 0.0f});

  auto* salvo = launcher->AddComponent<MissileLauncher>();
  salvo->Barrel = barrel;
  salvo->LaunchPoint = point;
  salvo->MissileTemplate = Prefab::Get(kMissileTemplate);
  salvo->CameraTarget = target;
  launcher->SetActive(false);
  controller.Launcher = salvo;
}

// --- Obstacles ---

// Planks on the earth beyond the stop at the floor's high end: a broken
// block knocked over that stop drops through them and is gone, instead of
// falling through the earth to the playfield's net. No block that can still
// reach the pit lands there.
void BuildBoards() {
  constexpr float kWide = 1.2f;
  // The 0.2 is the thickness of the FarStop barrier at the floor's high end; the boards begin just
  // behind it and their middle is half their width further on.
  const float middle = kFloorHigh.x + 0.2f + kWide * 0.5f;
  GameObject* boards = GameObject::Create(kBoards);
  boards->SetLayer(layers::kWall);
  // Half of the trigger's 0.5 height, so its underside rests on the earth beyond the floor, whose
  // top is at kFloorHigh.y.
  boards->GetTransform()->SetPosition({middle, kFloorHigh.y + 0.25f, 0.0f});
  boards->GetTransform()->SetLocalScale({kWide, 0.5f, 1.0f});
  boards->AddComponent<BoxCollider>()->SetTrigger(true);
  boards->AddComponent<Boards>();
  // The planks have no parent because the boards' scale would stretch them. They stand 0.2 apart
  // from -0.4 to 0.4 around the middle, 0.16 wide with narrow gaps, and tilt from 4 degrees down
  // to -4.
  for (int i = 0; i < 5; ++i)
    Shape("Plank", nullptr, MeshKind::Cube, Looks().wood,
          {middle - 0.4f + 0.2f * i, kFloorHigh.y + 0.03f, -0.2f}, {0.16f, 0.05f, 1.0f},
          {0, 0, 4.0f - 2.0f * i});
}

// The belt lies on the floor from its high end down to the pit; its trigger
// reaches a little above the floor, where the broken blocks slide.
void BuildTreadmill() {
  const glm::vec3 run = kFloorHigh - kFloorLow;
  const float slope = std::atan2(run.y, run.x) * kDegreesPerRadian;
  // Shortened by 0.2 at each end. A run of 4 across and 3 up is 5 long, so the belt would be 4.6
  // and the slope about 37 degrees.
  const float length = std::hypot(run.x, run.y) - 0.4f;
  const glm::vec3 middle = (kFloorLow + kFloorHigh) * 0.5f;
  GameObject* treadmill = GameObject::Create(kTreadmill);
  treadmill->SetLayer(layers::kExcavator);
  // Raised by half the reach's 0.3 height, so the trigger begins at the floor's surface and not
  // inside it.
  treadmill->GetTransform()->SetPosition(middle + glm::vec3(0.0f, 0.15f, 0.0f));
  treadmill->GetTransform()->SetEulerAngles({0.0f, 0.0f, slope});
  // The reach and the belt are children with scales of their own; the treadmill itself stays
  // unscaled, so neither distorts the other.
  GameObject* reach = GameObject::Create("Reach", treadmill);
  reach->SetLayer(layers::kExcavator);
  reach->GetTransform()->SetLocalScale({length, 0.3f, 1.0f});
  reach->AddComponent<BoxCollider>()->SetTrigger(true);

  MaterialPtr beltLook = Material::Create("Belt");
  beltLook->SetColor({0.22f, 0.22f, 0.24f, 1.0f});
  beltLook->SetTexture("sprites/belt.png");
  // One repeat of the picture for each 0.5 units, so its links keep their size when the floor's
  // length changes: a belt 6 long shows 12 repeats.
  beltLook->SetTextureScale({length / 0.5f, 1.0f});
  GameObject* belt = GameObject::Create("Belt", treadmill);
  // Undoes most of the 0.15 raise: the belt's middle ends 0.02 above the floor, half its
  // thickness, so it lies on the surface. In depth it covers the half nearer the camera.
  belt->GetTransform()->SetLocalPosition({0.0f, -0.13f, -0.25f});
  belt->GetTransform()->SetLocalScale({length, 0.04f, 0.5f});
  auto* beltRenderer = belt->AddComponent<MeshRenderer>();
  beltRenderer->SetSharedMaterial(beltLook);
  beltRenderer->SetCastShadows(false);
  auto* scroller = belt->AddComponent<TextureScroller>();

  auto* controller = treadmill->AddComponent<TreadmillController>();
  controller->Visuals = belt;
  controller->scroll = scroller;
  const ItemsTable table = LoadItemsTable();
  // The table's role names the item, so the data decides which purchase this belt belongs to.
  controller->TreadmillItem = table.Find(table.Roles.Treadmill);
}

// --- Bonus levels ---

void BuildBonusFx() {
  GameObject* go = GameObject::Create(kBonusFx);
  ParticleSystem* coins = Effect("CoinBurst", go);
  auto& look = coins->Configure();
  // Silent until played; each play then throws 6 coins at once, as the emission rate is zero.
  look.playOnAwake = false;
  look.duration = 0.1f;
  look.burstCount = 6;
  look.emissionRate = 0.0f;
  look.startLifetime = 0.6f;
  look.startSpeed = 2.5f;
  look.spreadAngle = 35.0f;
  look.startSize = 0.16f;
  look.gravity = 6.0f;
  look.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
  look.endColor = {1.0f, 0.7f, 0.1f, 0.0f};
  go->AddComponent<BonusFX>()->_FX = coins;
}

// The booster button's controller and the bonus-level manager come with
// their screens' references from the game flow's screen file; the scene
// gives them the launcher and the skins.
template <class T>
T& OnManager(GameObject& manager, const char* type) {
  // An existing component is returned as it is, because adding a second would leave the one with
  // the screen's references unused. If there is none, the error is logged and a bare one added, so
  // callers get a usable reference either way. The type name serves only the message.
  if (T* found = manager.GetComponent<T>()) return *found;
  Log::Error(std::string(kGameFlowFile) + " puts no " + type +
             " on Manager; it is added without its screen");
  return *manager.AddComponent<T>();
}

void BuildManagers() {
  GameObject* manager = GameObject::Find("Manager");
  // Another part may have made "Manager" already; it is created here only if the lookup finds
  // none.
  if (!manager) manager = GameObject::Create("Manager");
  manager->AddComponent<BoostConditions>();
  BuildLauncher(OnManager<ExcavatorBoosterController>(*manager, "ExcavatorBoosterController"));
  auto& bonus = OnManager<BonusLevelManager>(*manager, "BonusLevelManager");
  // Empty entries are passed over, and the skins keep the table's order.
  for (const auto& item : LoadItemsTable().Items)
    if (item && item->ItemType == ItemType::Skin) bonus._skins.push_back(*item);
}

// The managers come first so that "Manager" exists when the spawn point looks there for the arm's
// price list.
void BuildBoosters() {
  BuildManagers();
  BuildBoosterSpawn();
  BuildBoards();
  BuildTreadmill();
  BuildBonusFx();
}

}  // namespace

// The templates are registered ahead of the scene part, so the names its builders ask Prefab::Get
// for are known by the time they run.
void AddBoosterParts() {
  Prefab::Register(kPickupTemplate, BuildPickup);
  Prefab::Register(kExplosionTemplate, BuildExplosion);
  Prefab::Register(kMissileTemplate, BuildMissile);
  AddGameScenePart("Boosters", BuildBoosters);
}

}  // namespace dh::content
