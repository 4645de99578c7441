/*
 * Builds the money side of the game scene: coin templates, the fuel gauge, the two counters, the
 * sell point with its multiplier button and sale effects, the power timer, the tank model and the
 * shop's price lists. AddEconomyParts registers the templates and hands three builders to the
 * scene. They share one item table, filled by BuildInventory and then searched by the other two
 * for the tank and multiplier items, so the inventory has to be built first. Inside BuildEconomy
 * the order matters too, because later pieces take the sell point or look up objects that earlier
 * ones made.
 */
#include "content/economy_part.h"

#include <array>
#include <cstdint>

#include "content/game_scene.h"
#include "content/items_table.h"
#include "content/level_layout.h"
#include "content/skin_heads.h"
#include "economy/inventory_manager.h"
#include "economy/shop.h"
#include "economy/skin_applicator.h"
#include "economy/skin_missions.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/fuel/oil_visuals.h"
#include "gameplay/sell/gems_counter.h"
#include "gameplay/sell/money.h"
#include "gameplay/sell/sale_effects.h"
#include "gameplay/sell/sell.h"
#include "kernel/localization/translator.h"
#include "kernel/physics_layers.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/rendering.h"
#include "platform/engine/table_reader.h"
#include "platform/engine/ui.h"

namespace dh {
namespace content {
// One level's video-only offer (a list of bools cannot be read in place).
struct ForcedOffer {
  // Stays false unless the file sets it, so an offer that was never read forces no video.
  bool on = false;
};
}  // namespace content

// Lets the table reader fill a ForcedOffer from a bare JSON true or false, with no object around
// it. The wrapper is needed because std::vector<bool> packs its bits and cannot give the reader a
// bool& to write into.
template <>
struct table::Value<content::ForcedOffer> {
  static bool Read(Reader& reader, const Json& json, const std::string& path,
                   content::ForcedOffer& offer) {
    return reader.Read(json, path, offer.on);
  }
};
}  // namespace dh

namespace dh::content {
namespace {

// The item table of the scene being built: read once by the inventory part,
// then handed to the fields that name items.
ItemsTable& SceneItems() {
  // Starts out default-constructed and lives as long as the process. BuildInventory assigns a
  // whole new table over it, so a scene built again replaces the old contents instead of adding to
  // them.
  static ItemsTable table;
  return table;
}

// --- Coins ---

struct CoinLook {
  // Serves as the template's key for Prefab::Get and as the name of the objects made from it.
  const char* name;
  glm::vec4 color;  // tints the white picture
  // Half the drawn width and also the collider's radius, so the picture and the physics shape stay
  // the same size.
  float radius;
  const char* sprite;
};

// Kinds 1 to 5 and the gem coin, smallest to largest.
constexpr std::array<CoinLook, Sell::kKinds> kCoins{{
    {"Coin_Quarter", {0.72f, 0.45f, 0.2f, 1.0f}, 0.10f, "coin"},
    {"Coin_Half", {0.75f, 0.75f, 0.78f, 1.0f}, 0.11f, "coin"},
    {"Coin_One", {0.95f, 0.78f, 0.15f, 1.0f}, 0.12f, "coin"},
    {"Coin_Three", {1.0f, 0.62f, 0.1f, 1.0f}, 0.14f, "coin"},
    {"Coin_Five", {1.0f, 0.45f, 0.05f, 1.0f}, 0.16f, "coin"},
    {"Coin_Gem", {0.35f, 0.85f, 1.0f, 1.0f}, 0.16f, "gem"},
}};

// Each builder captures its CoinLook by value, so it does not depend on the loop variable when it
// runs later.
void RegisterCoinTemplates() {
  for (const CoinLook& look : kCoins)
    Prefab::Register(look.name, [look](GameObject* parent) {
      GameObject* coin = GameObject::Create(look.name, parent);
      auto* sprite = coin->AddComponent<SpriteRenderer>();
      sprite->SetSprite(look.sprite);
      sprite->SetColor(look.color);
      // The sprite takes a full width, hence twice the radius: 0.10 gives a picture of 0.2 by 0.2.
      sprite->SetSize(glm::vec2(2.0f * look.radius));
      sprite->SetSortingOrder(5);
      coin->AddComponent<Rigidbody2D>()->SetGravityScale(0.6f);
      coin->AddComponent<CircleCollider2D>()->SetRadius(look.radius);
      // The gem coin's first child shows what a gem is worth.
      GameObject* label = GameObject::Create("Value", coin);
      // The label is made for all six kinds, since the builder does not tell them apart, and it
      // gets no text here. It has to remain the coin's first child. The small z offset keeps it
      // off the picture's own plane.
      label->GetTransform()->SetLocalPosition({0.0f, 0.0f, -0.05f});
      label->AddComponent<TextMesh>()->SetFontSize(0.18f);
      return coin;
    });
}

// --- Interface pieces ---

GameObject* Rect(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                 glm::vec2 position = {}) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>()->Place(anchor, size, position);
  return object;
}

// A counter's pill in a top corner (anchor and pivot at that corner).
GameObject* CornerPill(const char* name, GameObject* canvas, float side) {
  GameObject* object = GameObject::Create(name, canvas);
  const glm::vec2 corner{side, 1.0f};
  // With side 0 the pill hangs from the top left corner and is moved 12 to the right; with side 1
  // it hangs from the top right and is moved 12 to the left. Both sit 16 below the top edge.
  object->AddComponent<RectTransform>()->Place(corner, corner, {220, 56},
                                               {side > 0.5f ? -12.0f : 12.0f, -16.0f});
  return object;
}

// An image drawn from a picture of tools/make_ui.py.
UiImage* AddPicture(GameObject* object, const char* picture, glm::vec4 tint = glm::vec4(1.0f)) {
  auto* image = object->AddComponent<UiImage>();
  image->SetSprite(picture);
  // The default white tint leaves the picture in its own colours.
  image->SetColor(tint);
  return image;
}

// A picture that only decorates; touches pass through it.
void Icon(GameObject* parent, const char* picture, glm::vec2 anchor, glm::vec2 size,
          glm::vec2 position) {
  AddPicture(Rect("Icon", parent, anchor, size, position), picture)->SetRaycastTarget(false);
}

Text* Label(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size, float fontSize,
            glm::vec2 position = {}) {
  auto* text = Rect(name, parent, anchor, size, position)->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetBold(true);  // matches the screens' lettering
  // A label often lies on top of something that can be tapped; without this it could catch the
  // touch meant for the button beneath.
  text->SetRaycastTarget(false);
  return text;
}

// The fuel gauge: a frame whose size grows with the tank units, the fill
// rising from the bottom, and the low-fuel warning.
Oil* BuildGauge(GameObject* canvas) {
  GameObject* gauge = Rect("Oil", canvas, {0.07f, 0.55f}, {60, 340});
  auto* oil = gauge->AddComponent<Oil>();
  GameObject* frame = Rect("Frame", gauge, {0.5f, 0.0f}, {44, 300}, {0, 20});
  // With the pivot on the bottom edge, a change of height moves only the top of the frame and its
  // foot stays in place.
  frame->GetComponent<RectTransform>()->SetPivot({0.5f, 0.0f});
  AddPicture(frame, "ui/gauge_frame.png");
  oil->_gaugeParent = frame->GetComponent<RectTransform>();
  GameObject* slider = Rect("Slider", frame, {0.5f, 0.5f}, {36, 292});
  // Ties the slider to the frame with a margin of 4 on each side, so it follows when the frame is
  // resized. At the starting 44 by 300 this gives 36 by 292, the same size as set above.
  slider->GetComponent<RectTransform>()->Stretch({4, 4}, {-4, -4});
  oil->_sliderImage = slider->GetComponent<RectTransform>();
  auto* fill = AddPicture(slider, "ui/gauge_fill.png", {0.95f, 0.6f, 0.1f, 1.0f});
  // A filled image is revealed by its fill amount rather than resized, so the level can change
  // without squashing the picture.
  fill->SetImageType(UiImage::Type::Filled);
  fill->SetFillMethod(UiImage::FillMethod::Vertical);
  oil->_fillImage = fill;
  Icon(gauge, "ui/icon_fuel.png", {0.5f, 0.0f}, {56, 56}, {0, 0});
  Text* low = Label("LowOil", gauge, {0.5f, 1.0f}, {160, 40}, 26.0f, {50, 10});
  auto* lowWords = low->GetGameObject()->AddComponent<Translator>();
  // The key must be set before Translate is called, as the call looks up the words at once.
  lowWords->key = "Generic_LowFuel";
  lowWords->Translate();
  low->SetWrap(false);
  // Wrapping is off, so a long translation stays on one line and is shrunk to fit instead, down to
  // size 16.
  low->SetBestFit(true);
  low->SetMinFontSize(16.0f);
  low->SetColor({1.0f, 0.25f, 0.2f, 1.0f});
  oil->_lowOil = low->GetGameObject();
  // Finds the item only if BuildInventory has already filled the table.
  oil->MaxOilUpgrade = SceneItems().Find(SceneItems().Roles.Tank);
  gauge->AddComponent<OilUISwitcher>()->customOil = oil;
  return oil;
}

// BuildSaleEffects looks for "MoneyCounter" by name among the canvas's children to aim the flying
// coins, so the name must stay the same in both places.
void BuildCounters(GameObject* canvas) {
  // The two pills at the top corners, the level caption between them.
  GameObject* moneyObject = CornerPill("MoneyCounter", canvas, 0.0f);
  AddPicture(moneyObject, "ui/hud_pill.png");
  Icon(moneyObject, "ui/icon_coin.png", {0.0f, 0.5f}, {56, 56}, {-2, 0});
  auto* money = moneyObject->AddComponent<Money>();
  // The shift of 22 to the right leaves room for the coin picture on the pill's left edge.
  money->text = Label("Text", moneyObject, {0.5f, 0.5f}, {160, 56}, 36.0f, {22, 0});
  GameObject* gemsObject = CornerPill("GemsCounter", canvas, 1.0f);
  AddPicture(gemsObject, "ui/hud_pill.png");
  Icon(gemsObject, "ui/icon_gem.png", {0.0f, 0.5f}, {52, 52}, {-4, 0});
  auto* gems = gemsObject->AddComponent<GemsCounter>();
  gems->text = Label("Text", gemsObject, {0.5f, 0.5f}, {160, 56}, 34.0f, {22, 0});
}

// The rewarded multiplier button, hidden until the sell point shows it.
void BuildMultiplierButton(Sell& sell, GameObject* canvas) {
  // The halo first, so it glows behind the button and never takes its touches.
  GameObject* fx = Rect("MultiplierFX", canvas, {0.5f, 0.78f}, {320, 140});
  AddPicture(fx, "ui/glow.png", {1.0f, 0.95f, 0.5f, 0.6f})->SetRaycastTarget(false);
  sell._MultiplierFX = fx;
  GameObject* button = Rect("MultiplierRV", canvas, {0.5f, 0.78f}, {260, 100});
  AddPicture(button, "ui/button_medium.png", {1.0f, 0.6f, 0.12f, 1.0f});
  // The listener keeps a Ref instead of a plain pointer and asks for the Sell at each click; when
  // Get returns null the click does nothing.
  Ref<Sell> target(&sell);
  button->SetTag("Button");  // clicks with the interface sounds
  button->AddComponent<Button>()->OnClick.AddPersistentListener([target] {
    if (Sell* s = target.Get()) s->OnClickRV();
  });
  sell._MultiplierRVText = Label("Label", button, {0.5f, 0.5f}, {240, 90}, 40.0f);
  GameObject* icon = Rect("Video", button, {1.0f, 1.0f}, {40, 40}, {16, 16});
  AddPicture(icon, "ui/icon_video.png");
  sell._VideoImage = icon;
  sell._MultiplierRV = button;
}

// The position is relative to the parent, so the text moves along with the object it belongs to.
TextMesh* WorldText(const char* name, GameObject* parent, glm::vec3 at, float size) {
  GameObject* object = GameObject::Create(name, parent);
  object->GetTransform()->SetLocalPosition(at);
  auto* text = object->AddComponent<TextMesh>();
  text->SetFontSize(size);
  return text;
}

// The sell point in the pit at the floor's end, with its badges in the world.
Sell* BuildSellPoint() {
  GameObject* point = GameObject::Create("SellPoint");
  point->GetTransform()->SetPosition(layout::kSellPoint);
  point->SetLayer(layers::kWall);
  auto* trigger = point->AddComponent<BoxCollider>();
  trigger->SetSize({2.0f, 1.6f, 2.0f});
  // As a trigger the box reports what enters it without blocking it, so pieces can drop into the
  // pit.
  trigger->SetTrigger(true);
  auto* sell = point->AddComponent<Sell>();
  // Paired with kCoins by position: slot 0 gets "Coin_Quarter" and slot 5, _twenty, gets
  // "Coin_Gem". Keep both lists in the same order and of the same length, since the loop runs to
  // the size of kCoins and would index past this array if that one grew.
  Prefab* templates[] = {&sell->_quater, &sell->_half, &sell->_one,
                         &sell->_three,  &sell->_five, &sell->_twenty};
  // The templates must already be registered under these names, which AddEconomyParts does before
  // it adds any scene part.
  for (size_t i = 0; i < kCoins.size(); ++i) *templates[i] = Prefab::Get(kCoins[i].name);
  GameObject* spawn = GameObject::Create("CoinSpawn", point);
  // Coins start 0.9 above the point, just over the top of the trigger box, which reaches 1.6 / 2 =
  // 0.8.
  spawn->GetTransform()->SetLocalPosition({0.0f, 0.9f, -0.4f});
  sell->_spawnPoint = spawn;

  GameObject* badge = GameObject::Create("MultiplierBadge", point);
  badge->GetTransform()->SetLocalPosition({0.0f, 2.2f, -0.5f});
  // A separate object between the badge and its text lets the animation act on the text while the
  // badge keeps its place.
  GameObject* anim = GameObject::Create("Pop", badge);
  sell->_MultiplierObject = badge;
  sell->_MultiplierAnim = anim;
  sell->_MultiplierText = WorldText("Text", anim, {}, 0.45f);
  GameObject* pickup = GameObject::Create("XText", point);
  pickup->GetTransform()->SetLocalPosition({0.0f, 2.9f, -0.5f});
  WorldText("Text", pickup, {}, 0.4f);
  // Starts hidden; the Sell component holds the reference through which it can be shown.
  pickup->SetActive(false);
  sell->_XText = pickup;
  sell->MultiplierUpgrade = SceneItems().Find(SceneItems().Roles.Multiplier);
  return sell;
}

// The show of a sale: "+N" labels rising from the pit, and coins flying from
// it to the money counter, which they punch as they land (SaleEffects).
void BuildSaleEffects(Sell& sell, GameObject* canvas) {
  // Both sets are made once, hidden, and handed to SaleEffects, so a sale can reuse them instead
  // of creating objects.
  constexpr int kLabels = 8, kFlyingCoins = 8;
  auto* effects = sell.GetGameObject()->AddComponent<SaleEffects>();
  effects->sell = &sell;
  for (int i = 0; i < kLabels; ++i) {
    GameObject* label = GameObject::Create("SaleLabel", canvas);
    // Anchored to the canvas's lower left corner with a centred pivot, so a position set later
    // gives the label's middle measured from that corner. The flying coins below use the same
    // layout.
    label->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {0.5f, 0.5f}, {200, 60}, {});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(44.0f);
    text->SetBold(true);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor({1.0f, 0.86f, 0.12f, 1.0f});
    text->SetRaycastTarget(false);
    label->SetActive(false);
    effects->labels.push_back(text);
  }
  for (int i = 0; i < kFlyingCoins; ++i) {
    GameObject* coin = GameObject::Create("FlyingCoin", canvas);
    coin->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {0.5f, 0.5f}, {44, 44}, {});
    AddPicture(coin, "ui/icon_coin.png")->SetRaycastTarget(false);
    coin->SetActive(false);
    effects->coins.push_back(coin->GetComponent<RectTransform>());
  }
  // Needs BuildCounters to have run on this canvas; if no such child is found, the counter field
  // is left as it was.
  if (GameObject* counter = canvas->FindChild("MoneyCounter"))
    effects->counter = counter->GetComponent<RectTransform>();
}

void BuildPowerTimer() {
  GameObject* timer = GameObject::Create("PowerTimer");
  auto* power = timer->AddComponent<PowerTimer>();
  power->_t = WorldText("Label", timer, {0.0f, 0.6f, -0.5f}, 0.35f);
  // Makes a one-shot puff: 24 particles at once and no steady stream after them. It does not play
  // on its own when created but waits to be started through the PowerTimer fields.
  const auto effect = [timer](const char* name, glm::vec4 color) {
    auto* particles = GameObject::Create(name, timer)->AddComponent<ParticleSystem>();
    // Taken by reference so that the settings below change the particle system itself and not a
    // copy.
    auto& settings = particles->Configure();
    settings.playOnAwake = false;
    settings.duration = 0.4f;
    settings.burstCount = 24;
    settings.emissionRate = 0.0f;
    settings.startColor = color;
    settings.startLifetime = 0.6f;
    settings.startSpeed = 3.0f;
    settings.spreadAngle = 180.0f;
    return particles;
  };
  power->_start = effect("BoostStart", {1.0f, 0.85f, 0.2f, 1.0f});
  power->_finish = effect("BoostEnd", {0.6f, 0.6f, 0.6f, 1.0f});
}

// The tank beside the excavator, shown in the permanent-upgrade shop mode.
void BuildTankModel() {
  // The stand holds the position and the Oil3DVisual component, while the tank is a child that can
  // be resized without moving the stand.
  GameObject* stand = GameObject::Create("TankStand");
  stand->GetTransform()->SetPosition(layout::kTankStand);
  GameObject* tank = GameObject::Create("Tank", stand);
  auto* mesh = tank->AddComponent<MeshRenderer>();
  mesh->SetMesh(MeshKind::Cylinder);
  mesh->Material()->SetColor({0.8f, 0.25f, 0.15f, 1.0f});
  auto* visual = stand->AddComponent<Oil3DVisual>();
  visual->Visuals = tank;
  visual->MinSize = {0.45f, 0.5f, 0.45f};
  // Between the two sizes the tank grows by a third in width, 0.45 to 0.6, and more than doubles
  // in height, 0.5 to 1.1.
  visual->MaxSize = {0.6f, 1.1f, 0.6f};
  visual->upgradeItem = SceneItems().Find(SceneItems().Roles.Tank);
}

// The arm materials the skins name.
void RegisterSkinMaterials(const ItemsTable& table) {
  for (const auto& [name, rgb] : table.Materials) {
    MaterialPtr material = Material::Create(name);
    // The table gives only red, green and blue; the alpha of 1 makes the material opaque.
    material->SetColor({rgb, 1.0f});
    // Registered under the name the skins use for it. The pointer is moved away here, so the
    // colour has to be set before this line.
    SkinMaterials::Register(name, std::move(material));
  }
}

void BuildInventory() {
  // Has to come first: the materials, the items and the missions below are all taken from this
  // table.
  SceneItems() = LoadItemsTable();
  RegisterSkinMaterials(SceneItems());
  GameObject* go = GameObject::Create("Inventory");
  go->AddComponent<InventoryManager>()->AllItems = SceneItems().Items;
  GameObject::Create("SkinMissions")->AddComponent<SkinMissionController>()->AllMissions =
      SceneItems().Missions;
}

// The costs are added whether or not a Shop exists, but the video offers are read only if
// "Manager" already carries one when this runs.
void BuildUpgradeCosts() {
  // "Manager" is shared with other parts of the scene, so an existing one is reused and a new one
  // is made only when none is found.
  GameObject* manager = GameObject::Find("Manager");
  if (!manager) manager = GameObject::Create("Manager");
  auto* costs = manager->AddComponent<UpgradeCosts>();
  // If the file cannot be read, the price lists keep what the new UpgradeCosts started with; the
  // tank item below is set either way.
  if (const auto text = Assets::ReadText(kShopFile)) ReadUpgradeCosts(*text, *costs);
  costs->OilMaxUpgrade = SceneItems().Find(SceneItems().Roles.Tank);
  // The shop itself is the game screen's (on "Manager", from its screen file).
  if (Shop* shop = manager->GetComponent<Shop>())
    if (const auto text = Assets::ReadText(kShopFile)) ReadForcedVideoOffers(*text, *shop);
}

// The sell point comes before the button and the sale effects, which both take the Sell, and the
// counters come before the effects, which look up the money counter.
void BuildEconomy() {
  GameObject* canvas = GameObject::Create("EconomyCanvas");
  canvas->AddComponent<Canvas>()->SetSortingOrder(10);
  BuildGauge(canvas);
  BuildCounters(canvas);
  Sell* sell = BuildSellPoint();
  BuildMultiplierButton(*sell, canvas);
  BuildSaleEffects(*sell, canvas);
  BuildPowerTimer();
  BuildTankModel();
}

// The four price lists as the file holds them; a list that is missing or
// holds anything but 32-bit whole numbers sells nothing.
struct ShopFile {
  std::vector<int32_t> Long;
  std::vector<int32_t> Oil;
  std::vector<int32_t> Power;
  std::vector<int32_t> Size;

  template <class F>
  void Fields(F&& field) {
    // Marked Required, unlike the offer lists in ForcedVideoFile, which may be absent.
    field("Long", Long, table::Required);
    field("Oil", Oil, table::Required);
    field("Power", Power, table::Required);
    field("Size", Size, table::Required);
  }
};

// The video-only offers by level; a missing list offers none.
struct ForcedVideoFile {
  // Read from the same shop file as the prices, in a separate pass that picks out just these two
  // keys.
  std::vector<ForcedOffer> ForcedRvPower;
  std::vector<ForcedOffer> ForcedRvSize;

  template <class F>
  void Fields(F&& field) {
    field("ForcedRvPower", ForcedRvPower);
    field("ForcedRvSize", ForcedRvSize);
  }
};

}  // namespace

// Replaces the four lists whole, so no earlier prices remain beside the new ones, and leaves
// OilMaxUpgrade alone.
void ReadUpgradeCosts(const std::string& text, UpgradeCosts& costs) {
  ShopFile file = table::ReadTableText<ShopFile>(text, kShopFile);
  costs.longCosts = std::move(file.Long);
  costs.oilCosts = std::move(file.Oil);
  costs.powerCosts = std::move(file.Power);
  costs.sizeCosts = std::move(file.Size);
}

void ReadForcedVideoOffers(const std::string& text, Shop& shop) {
  const ForcedVideoFile file = table::ReadTableText<ForcedVideoFile>(text, kShopFile);
  // Unwraps the offers into plain flags of the same order and length, so true, false, true still
  // means the first and third entries. An empty list gives an empty result, which clears the flags
  // the shop had.
  const auto flags = [](const std::vector<ForcedOffer>& offers) {
    std::vector<bool> on;
    for (const ForcedOffer& offer : offers) on.push_back(offer.on);
    return on;
  };
  shop.isForcedRvPower = flags(file.ForcedRvPower);
  shop.isForcedRvSize = flags(file.ForcedRvSize);
}

// The coin templates are registered at once, while the three builders are only handed over by
// name. The inventory is added first because the other two search its item table.
void AddEconomyParts() {
  RegisterCoinTemplates();
  AddGameScenePart("Inventory", BuildInventory);
  AddGameScenePart("UpgradeCosts", BuildUpgradeCosts);
  AddGameScenePart("Economy", BuildEconomy);
}

}  // namespace dh::content
