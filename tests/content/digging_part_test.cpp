// The digging content: the shipped level pictures build the walls their
// list promises, bad picture lists fall back to full walls, and every length
// level the shop sells has an arm model with its drill head second.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/digging_part.h"
#include "content/items_table.h"
#include "content/level_layout.h"
#include "economy/buy_button.h"
#include "economy/inventory_manager.h"
#include "economy/shop_panels.h"
#include "economy/upgrade.h"
#include "economy/upgrade_fx.h"
#include "flow/game_manager.h"
#include "gameplay/boosters/treadmill_controller.h"
#include "gameplay/excavator/arm_reach.h"
#include "gameplay/excavator/dig_effects.h"
#include "gameplay/excavator/head.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/sell/sale_effects.h"
#include "gameplay/steering/control.h"
#include "gameplay/steering/input_switch.h"
#include "gameplay/steering/scripted_direction.h"
#include "gameplay/steering/tap_control.h"
#include "gameplay/wall/gem_spawner.h"
#include "gameplay/wall/lost_blocks.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/remote_config.h"
#include "kernel/upgrade_costs.h"
#include "kernel/wallet.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/input.h"
#include "platform/engine/joystick.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/texture_scroller.h"
#include "platform/engine/ui.h"
#include "platform/engine/ui/canvas.h"
#include "support/player_test.h"
#include "support/steer.h"

namespace dh {
namespace {

class DiggingContentTest : public test::PlayerTest {
 protected:
  DiggingContentTest() {
    UseShippedAssets();
    content::RegisterContent();
  }

  void LoadGameScene() {
    SceneManager::LoadScene(content::kGameScene);
    Frames(3);
  }
};

TEST_F(DiggingContentTest, EachLevelPictureBuildsTheWallItsListPromises) {
  const auto text = Assets::ReadText("levels/levels.json");
  ASSERT_TRUE(text);
  const Json list = Json::parse(*text);
  for (int level : {0, 5, 11}) {
    KeyValueStore::SetInt("Level", level);
    LoadGameScene();
    auto* map = FindObjectOfType<Map>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetTransform()->ChildCount(), 6400);
    EXPECT_EQ(static_cast<int>(map->blocks.size()), list["levels"][level]["blocks"].get<int>())
        << list["levels"][level]["file"];
  }
  auto* generator = FindObjectOfType<MapCreatorEditor>();
  generator->GenerateWall(true);
  EXPECT_EQ(static_cast<int>(FindObjectOfType<Map>()->blocks.size()),
            list["bonus"]["blocks"].get<int>());
  for (const std::string& line : warnings)
    EXPECT_EQ(line.find("icture"), std::string::npos) << line;
}

// Every intact block's texture coordinate falls inside its own cell of the
// picture the wall's material draws, on an opaque pixel.
void ExpectBlocksShowTheirCells(const WallMesh& mesh, const Image& picture, const char* wall) {
  ASSERT_EQ(mesh.SharedMaterial()->Texture(), picture.Name()) << wall;
  const int cellPixels = picture.Width() / Map::kColumns;
  int checked = 0;
  for (int i = 0; i < mesh.BlockCount(); ++i) {
    GameObject* block = mesh.Block(i);
    if (!block || !block->ActiveSelf()) continue;
    const glm::vec2 uv = mesh.TextureCoordinate(i);
    const int x = static_cast<int>(uv.x * picture.Width());
    const int y = static_cast<int>(uv.y * picture.Height());
    ASSERT_EQ(glm::ivec2(x / cellPixels, y / cellPixels),
              glm::ivec2(i % Map::kColumns, i / Map::kColumns))
        << wall << ": block " << i;
    ASSERT_NE(picture.GetPixel(x, y).a, 0) << wall << ": block " << i;
    ++checked;
  }
  EXPECT_GT(checked, 0) << wall;
}

TEST_F(DiggingContentTest, WallsShowTheirPicturesThroughTheBlocksTextureCoordinates) {
  const content::LevelPictures& pictures = content::LoadLevelPictures();
  LoadGameScene();
  auto* generator = FindObjectOfType<MapCreatorEditor>();
  ASSERT_EQ(generator->_materials.size(), pictures.Levels.size());
  for (size_t i = 0; i < pictures.Levels.size(); ++i) {
    EXPECT_EQ(generator->_materials[i]->Texture(), pictures.Levels[i]->Name());
    EXPECT_EQ(generator->_OptimizedMaterials[i]->Texture(), pictures.Levels[i]->Name());
    EXPECT_TRUE(generator->_OptimizedMaterials[i]->Unlit());
  }
  for (size_t i = 0; i < pictures.Houses.size(); ++i)
    EXPECT_EQ(generator->_optimizedMaterialsAB[i]->Texture(), pictures.Houses[i]->Name());
  auto* mesh = FindObjectOfType<WallMesh>();
  ExpectBlocksShowTheirCells(*mesh, pictures.Levels[0]->Get(), "level 1");
  generator->GenerateWall(true);
  ExpectBlocksShowTheirCells(*mesh, pictures.Bonus->Get(), "bonus");
}

// The wall keeps each picture at one pixel per cell: every shipped picture,
// so reduced, fills the cells its whole picture fills, and at each block's
// texture coordinate shows the colour the whole picture shows there.
TEST_F(DiggingContentTest, ReducedPicturesGiveEveryBlockTheColourOfTheWholePicture) {
  LoadGameScene();
  const auto* generator = FindObjectOfType<MapCreatorEditor>();
  const content::LevelPictures& pictures = content::LoadLevelPictures();
  std::vector<LevelPicture> all = pictures.Levels;
  all.insert(all.end(), pictures.Houses.begin(), pictures.Houses.end());
  all.push_back(pictures.Bonus);
  const auto texel = [](const Image& image, glm::vec2 uv) {
    return image.GetPixel(static_cast<int>(uv.x * static_cast<float>(image.Width())),
                          static_cast<int>(uv.y * static_cast<float>(image.Height())));
  };
  for (const LevelPicture& asset : all) {
    const Image whole = Image::Load(asset->Name());
    const Image& cells = asset->Get();
    ASSERT_TRUE(MapCreatorEditor::IsUsablePicture(&cells)) << asset->Name();
    for (int r = 0; r < Map::kRows; ++r)
      for (int c = 0; c < Map::kColumns; ++c) {
        const bool filled = whole.GetPixel(10 * c + 5, 10 * r + 5).a != 0;
        ASSERT_EQ(MapCreatorEditor::FillsCell(cells, c, r), filled) << asset->Name();
        if (!filled) continue;
        const glm::vec2 uv{generator->X * static_cast<float>(c) + 0.006f,
                           generator->Y * static_cast<float>(r) + 0.006f};
        ASSERT_EQ(glm::u8vec3(texel(cells, uv)), glm::u8vec3(texel(whole, uv)))
            << asset->Name() << " cell " << c << "," << r;
      }
  }
}

// Which of the listed pictures have been decoded: the levels, the houses, the bonus.
std::vector<bool> DecodedPictures() {
  const content::LevelPictures& pictures = content::LoadLevelPictures();
  std::vector<bool> decoded;
  for (const auto& list : {pictures.Levels, pictures.Houses})
    for (const LevelPicture& picture : list) decoded.push_back(picture->IsLoaded());
  decoded.push_back(pictures.Bonus->IsLoaded());
  return decoded;
}

TEST_F(DiggingContentTest, OnlyThePicturesAWallIsBuiltFromAreDecoded) {
  const auto list = Assets::ReadText("levels/levels.json");
  ASSERT_TRUE(list);
  const uint64_t beforeList = Image::DecodedCount();
  const content::LevelPictures unread = content::ReadLevelPictures(*list, content::kLevelsFolder);
  EXPECT_EQ(Image::DecodedCount(), beforeList) << "reading the list decodes no picture";
  EXPECT_FALSE(unread.Levels.front()->IsLoaded());
  EXPECT_FALSE(unread.Bonus->IsLoaded());

  constexpr int kLevel = 3;
  const size_t bonus = DecodedPictures().size() - 1;
  std::vector<bool> expected = DecodedPictures();
  uint64_t decodes = Image::DecodedCount();
  // One decode for each picture that was not decoded yet, none for the others.
  const auto expectDecoded = [&](size_t picture, const char* when) {
    const uint64_t added = expected[picture] ? 0 : 1;
    expected[picture] = true;
    EXPECT_EQ(DecodedPictures(), expected) << when;
    EXPECT_EQ(Image::DecodedCount() - decodes, added) << when;
    decodes = Image::DecodedCount();
  };

  KeyValueStore::SetInt("Level", kLevel);
  LoadGameScene();
  expectDecoded(kLevel, "the scene's start");
  GameManager::Instance()->GetNextLevel();  // the level step button
  Frames(3);
  ASSERT_EQ(KeyValueStore::GetInt("Level", 0), kLevel + 1);
  expectDecoded(kLevel + 1, "the next level");
  auto* generator = FindObjectOfType<MapCreatorEditor>();
  generator->GenerateWall(true);
  expectDecoded(bonus, "the bonus wall");
  generator->GenerateWall(false);
  LoadGameScene();
  expectDecoded(kLevel + 1, "the level's wall again, and a reload of its scene");
}

TEST_F(DiggingContentTest, APictureThatDoesNotLoadIsAnErrorLineAndAFullWall) {
  const auto pictures = content::ReadLevelPictures(
      R"({"levels": [{"file": "level_01.png"}, {"file": "missing.png"}], "houseLevels": []})",
      content::kLevelsFolder);
  ASSERT_EQ(pictures.Levels.size(), 2u) << "level numbers keep their pictures";
  EXPECT_FALSE(pictures.Levels[0]->Get().IsFallback());
  EXPECT_TRUE(pictures.Levels[1]->Get().IsFallback());
  EXPECT_FALSE(warnings.empty());
  EXPECT_EQ(pictures.Houses.size(), 1u) << "an empty list gets one full wall";
  EXPECT_EQ(pictures.Bonus, nullptr);

  warnings.clear();
  const auto unreadable = content::ReadLevelPictures("{not json", content::kLevelsFolder);
  EXPECT_EQ(unreadable.Levels.size(), 1u);
  EXPECT_FALSE(warnings.empty());
  EXPECT_FALSE(MapCreatorEditor::IsUsablePicture(&pictures.Levels[1]->Get()));
}

TEST_F(DiggingContentTest, AnEntryOfTheWrongKindIsOneLineAndTheRestOfTheListLoads) {
  const auto pictures = content::ReadLevelPictures(
      R"({"levels": [{"file": 7}, {"file": "../../../../etc/passwd"}, {"file": "level_01.png"}],
          "houseLevels": [{"file": "house_01.png"}], "bonus": {"file": "bonus.png"}})",
      content::kLevelsFolder);
  ASSERT_EQ(pictures.Levels.size(), 3u);
  EXPECT_EQ(pictures.Levels[0], nullptr);
  EXPECT_TRUE(pictures.Levels[1]->Get().IsFallback())
      << "a name that leaves the assets is not opened";
  EXPECT_FALSE(pictures.Levels[2]->Get().IsFallback());
  EXPECT_FALSE(pictures.Houses[0]->Get().IsFallback());
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("levels/levels.json: /levels/0/file: expected text"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("leaves the assets folder"), std::string::npos) << warnings[1];
}

TEST_F(DiggingContentTest, EveryLengthLevelTheShopSellsHasAnArmWithTheHeadSecond) {
  LoadGameScene();
  GameObject* manager = GameObject::Find("Manager");
  ASSERT_NE(manager, nullptr);
  auto* costs = manager->GetComponent<UpgradeCosts>();
  auto* upgrade = manager->GetComponent<Upgrade>();
  ASSERT_NE(costs, nullptr);
  ASSERT_NE(upgrade, nullptr);
  ASSERT_GE(static_cast<int>(upgrade->_stickLevels.size()), costs->MaxLengthLevel() + 1);
  float lastReach = 0.0f;
  for (const Prefab& model : upgrade->_stickLevels) {
    GameObject* arm = model.Instantiate();
    GameObject* head = arm->Child(1);
    ASSERT_NE(head, nullptr) << model.Name();
    EXPECT_NE(head->GetComponent<Head>(), nullptr);
    EXPECT_NE(head->GetComponent<Rigidbody>(), nullptr);
    auto* capsule = head->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->IsTrigger());
    const float reach = arm->GetComponent<ArmReach>()->reach;
    EXPECT_GT(reach, lastReach) << "each level reaches farther";
    lastReach = reach;
    GameObject::Destroy(arm);
  }
  EXPECT_GT(lastReach, 19.0f) << "the last arm reaches the wall's far corner";
}

// What each arm reaches of a wall: the shortest about half of the first
// picture, each of the next a visible band more up to the whole picture at
// length 3, and on the full wall every length level a visible share more.
TEST_F(DiggingContentTest, EveryLengthLevelReachesMoreOfTheWall) {
  const auto text = Assets::ReadText("levels/levels.json");
  const auto table = text ? JsonUtility::Parse(*text, "levels.json") : std::nullopt;
  ASSERT_TRUE(table && table->contains("levels"));
  const int last = static_cast<int>((*table)["levels"].size()) - 1;
  // Shares of the level's blocks within reach of each arm, shortest first.
  const auto shares = [&](int level) {
    KeyValueStore::SetInt("Level", level);
    LoadGameScene();
    const Map* map = FindObjectOfType<Map>();
    auto* upgrade = FindObjectOfType<Upgrade>();
    std::vector<float> reached;
    for (size_t length = 0; length < upgrade->_stickLevels.size(); ++length) {
      KeyValueStore::SetInt("Long", static_cast<int>(length));
      upgrade->UpdateLong();  // the arm of that level, mounted
      const ArmReach* reach = upgrade->_currentStick->GetComponent<ArmReach>();
      int in = 0;
      for (const auto& block : map->blocks) in += reach->InReach(block->GetTransform()->Position());
      reached.push_back(static_cast<float>(in) / static_cast<float>(map->blocks.size()));
    }
    return reached;
  };
  const std::vector<float> first = shares(0);
  ASSERT_GE(first.size(), 2u);
  EXPECT_GE(first[0], 0.4f);
  EXPECT_LE(first[0], 0.7f) << "the first length level is worth buying";
  ASSERT_GE(first.size(), 4u);
  // Lengths 1 and 2 each add a band; length 3 adds the rest, a smaller one on the
  // smaller pictures.
  for (size_t level = 1; level <= 3; ++level)
    EXPECT_GT(first[level], first[level - 1] + (level < 3 ? 0.05f : 0.03f))
        << "length " << level << " adds a band";
  EXPECT_LT(first[2], 0.99f) << "the whole picture needs length 3";
  EXPECT_GT(first[3], 0.99f) << "length 3 reaches the whole picture";
  const std::vector<float> full = shares(last);
  ASSERT_EQ(full.size(), first.size());
  for (size_t level = 1; level < full.size(); ++level)
    EXPECT_GT(full[level], full[level - 1] + (level + 1 < full.size() ? 0.03f : 0.0f)) << level;
  EXPECT_GT(full.back(), 0.99f) << "the longest arm reaches the far corner";
}

TEST_F(DiggingContentTest, GemCopiesAreNamedForTheSellPoint) {
  const Prefab gem = Prefab::Get(content::kGemTemplate);
  ASSERT_TRUE(gem.IsValid());
  GemSpawner* spawner = GameObject::Create("Spawner")->AddComponent<GemSpawner>();
  spawner->_brick = gem;
  GameObject* copy = spawner->Brick();
  EXPECT_EQ(copy->Name(), "Gem(Clone)");
  copy->SetActive(false);
  EXPECT_EQ(spawner->Brick(), copy) << "a hidden copy is reused";
}

TEST_F(DiggingContentTest, TheHeadStaysWithinItsArmsReach) {
  LoadGameScene();  // registers the arm models the shop sells
  GameObject* arm = Prefab::Get(content::ArmTemplateName(0)).Instantiate();
  arm->GetTransform()->SetPosition({0.58f, 0.0f, 0.0f});
  auto* reach = arm->GetComponent<ArmReach>();
  GameObject* head = arm->Child(1);
  auto* body = head->GetComponent<Rigidbody>();
  Frames(1);
  body->SetKinematic(false);
  for (int i = 0; i < 400; ++i) {
    body->SetVelocity({3.0f, 1.0f, 0.0f});
    Frames(1);
  }
  const glm::vec3 shoulder = reach->ShoulderPosition();
  const glm::vec3 p = head->GetTransform()->Position();
  EXPECT_NEAR(glm::length(glm::vec2(p - shoulder)), reach->reach, 0.1f);
}

TEST_F(DiggingContentTest, ARunSteeredIntoTheWallBreaksBlocksAndCountsThem) {
  LoadGameScene();
  Seconds(1.0);  // the first launch starts a run by itself
  auto* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->gameState, GameManager::GameState::GameStart);
  auto* stick = GameObject::Create("Stick")->AddComponent<ScriptedDirection>();
  stick->TakeOver();
  for (int i = 0; i < 50; ++i) {  // steer as a player would: to the nearest block in reach
    ASSERT_TRUE(test::SteerToNearestBlock(*stick));
    Seconds(0.2);
  }
  auto* map = FindObjectOfType<Map>();
  int broken = 0;
  for (const auto& block : map->blocks) broken += block->CompareTag("Player");
  EXPECT_GT(broken, 20);
  auto* progress = Progress::Instance();
  EXPECT_EQ(progress->maxCount, static_cast<int>(map->blocks.size()));
}

TEST_F(DiggingContentTest, TheRemoteSettingsChooseTheSteeringStyle) {
  struct Case {
    bool tap;
    bool newInput;
    const char* source;
    int sortingOrder;
  };
  const std::vector<Case> cases = {
      {true, true, "Manager", 10},
      {false, true, "NewJoystick", 0},
      {false, false, "DefaultJoystick", 10},
  };
  for (const Case& c : cases) {
    RemoteConfig::TapControlConfig.IsEnabled = c.tap;
    RemoteConfig::ABTestConfig.NewInput = c.newInput;
    LoadGameScene();
    auto* control = FindObjectOfType<Control>();
    auto* source = dynamic_cast<Component*>(control->Joystick());
    ASSERT_NE(source, nullptr) << c.source;
    EXPECT_EQ(source->GetGameObject()->Name(), c.source);
    EXPECT_EQ(FindObjectOfType<TapControl>()->tapControlChosen, c.tap);
    GameObject* panel = GameObject::Find("ControlsCanvas/TapPanel");
    EXPECT_EQ(panel != nullptr && panel->ActiveSelf(), c.tap);
    EXPECT_EQ(FindObjectOfType<InputSwitch>()->thisCanvas->SortingOrder(), c.sortingOrder);
  }
}

TEST_F(DiggingContentTest, WithTapSteeringTheHeadGoesWhereTheFingerTouchesTheWall) {
  RemoteConfig::TapControlConfig.IsEnabled = true;
  LoadGameScene();
  Seconds(1.0);                              // the first launch starts a run by itself
  const glm::vec3 target{3.0f, 4.0f, 0.0f};  // in view, left of the first picture
  const glm::vec2 screen(Camera::Main()->WorldToScreenPoint(target));
  InputFeed::PointerDown(screen);
  Frames(2);
  InputFeed::PointerUp(screen);
  auto* tap = FindObjectOfType<TapControl>();
  EXPECT_NEAR(tap->currentTarget.x, target.x, 0.05f);
  EXPECT_NEAR(tap->currentTarget.y, target.y, 0.05f);
  Frames(1);
  // The guide line's pictures face the camera (their normal is their local z).
  for (const char* path : {"WayTrajectory/Strip/Look", "WayTrajectory/Target"}) {
    const GameObject* look = GameObject::Find(path);
    ASSERT_NE(look, nullptr) << path;
    const glm::vec3 normal = look->GetTransform()->Rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(std::abs(normal.z), 0.99f) << path << " is edge-on to the camera";
  }
  Seconds(8.0);
  const glm::vec3 head = FindObjectOfType<Head>()->GetTransform()->Position();
  EXPECT_LT(glm::length(glm::vec2(head - target)), 0.5f) << head.x << "," << head.y;
}

// Where a world point lands on the portrait screen, as a fraction of its
// width and height from the bottom-left; nullopt behind the camera.
std::optional<glm::vec2> OnScreen(const glm::vec3& world) {
  const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world);
  if (p.z <= 0.0f) return std::nullopt;
  return glm::vec2(p.x / Screen::Width(), p.y / Screen::Height());
}
bool Inside(std::optional<glm::vec2> p, float margin, float top) {
  return p && p->x > margin && p->x < 1.0f - margin && p->y > margin && p->y < top;
}

TEST_F(DiggingContentTest, AtRestTheCameraShowsTheExcavatorAndTheLevelsPicture) {
  KeyValueStore::SetInt("First", 1);  // past the first launch: the menu waits
  LoadGameScene();
  Seconds(1.0);
  // Below the top bar's buttons (the upper quarter of the screen).
  constexpr float kTop = 0.75f;
  for (const char* part : {"Excavator/Tracks", "Excavator/Cab", "TankStand"})
    EXPECT_TRUE(Inside(OnScreen(GameObject::Find(part)->GetTransform()->Position()), 0.02f, kTop))
        << part;
  const glm::vec3 head = FindObjectOfType<Head>()->GetTransform()->Position();
  EXPECT_TRUE(Inside(OnScreen(head), 0.02f, kTop)) << "the drill head";
  auto* map = FindObjectOfType<Map>();
  ASSERT_FALSE(map->blocks.empty());
  int shown = 0;
  for (const auto& block : map->blocks)
    shown += Inside(OnScreen(block->GetTransform()->Position()), 0.0f, kTop);
  EXPECT_EQ(shown, static_cast<int>(map->blocks.size())) << "the whole first picture";
}

TEST_F(DiggingContentTest, WhereverTheHeadDigsTheCameraKeepsItInView) {
  KeyValueStore::SetInt("First", 1);
  LoadGameScene();
  auto* upgrade = FindObjectOfType<Upgrade>();
  KeyValueStore::SetInt("Long", static_cast<int>(upgrade->_stickLevels.size()) - 1);
  upgrade->UpdateLong();  // the longest arm reaches every corner of the wall
  Frames(2);
  // In a run: in the menu the camera holds the level's picture framed.
  GameManager::Instance()->gameState = GameController::GameState::GameStart;
  Transform* head = FindObjectOfType<Head>()->GetTransform();
  const glm::vec3 origin = content::layout::kWallOrigin;
  const float size = content::layout::kWallSize;
  for (glm::vec2 at : {glm::vec2(0.05f, 0.05f), glm::vec2(0.95f, 0.05f), glm::vec2(0.5f, 0.5f),
                       glm::vec2(0.05f, 0.95f), glm::vec2(0.95f, 0.95f)}) {
    const glm::vec3 spot = origin + glm::vec3(at * size, 0.0f);
    head->SetPosition(spot);
    Seconds(1.0);
    ASSERT_EQ(head->Position(), spot) << "the head was held where it was put";
    EXPECT_TRUE(Inside(OnScreen(spot), 0.1f, 0.75f)) << at.x << "," << at.y;
  }
}

TEST_F(DiggingContentTest, BuyingAPermanentItemPlaysItsEffectUntilTheNextRun) {
  KeyValueStore::SetInt("First", 1);  // past the first launch: the menu waits
  LoadGameScene();
  const content::ItemsTable table = content::LoadItemsTable();
  ASSERT_GE(table.Roles.Effects.size(), 2u);
  const auto bought = table.Find(table.Roles.Effects[0]);
  UpgradeFX* shown = nullptr;
  UpgradeFX* other = nullptr;
  for (UpgradeFX* fx : FindObjectsOfType<UpgradeFX>())
    (fx->upgradeItem->ID == bought->ID ? shown : other) = fx;
  ASSERT_TRUE(shown && other);
  EXPECT_FALSE(shown->FX->ActiveSelf()) << "a scene start never plays the effect";

  InventoryManager::Instance()->UnlockItem(*bought);
  EXPECT_TRUE(shown->FX->ActiveSelf());
  EXPECT_FALSE(other->FX->ActiveSelf()) << "its item's count did not change";
  GameManager::Instance()->StartGame();
  EXPECT_FALSE(shown->FX->ActiveSelf());
}

// In the permanent-upgrade shop, the treadmill item bought with the shop's
// button sets the scene's treadmill going at once: its push and its belt
// follow the count owned, and the next run start keeps them.
TEST_F(DiggingContentTest, BuyingTheTreadmillInTheShopSetsTheScenesTreadmillGoing) {
  RemoteConfig::ShopConfig.UpgradeShop = true;
  KeyValueStore::SetInt("First", 1);  // past the first launch: the menu waits
  LoadGameScene();
  auto* treadmill = FindObjectOfType<TreadmillController>();
  ASSERT_NE(treadmill, nullptr);
  ASSERT_TRUE(treadmill->TreadmillItem && treadmill->Visuals && treadmill->scroll);
  EXPECT_FALSE(treadmill->Visuals->ActiveSelf());
  EXPECT_FLOAT_EQ(treadmill->multiplier, 0.0f);
  BuyButton* button = nullptr;
  for (const Ref<BuyButton>& candidate : UpgradesContainer::Instance()->buyButtons)
    if (candidate->_item && candidate->_item->ID == treadmill->TreadmillItem->ID)
      button = candidate.Get();
  ASSERT_NE(button, nullptr) << "the shop sells the treadmill";

  struct Case {
    int owned;
    float force, belt;
  };
  for (const Case& c : {Case{1, 0.1f, -0.775f}, Case{2, 0.2f, -1.05f}}) {
    InventoryManager::Instance()->AddMoney(
        static_cast<float>(InventoryManager::Instance()->GetPrice(*button->_item)));
    button->OnClick();
    ASSERT_EQ(Wallet::ItemCount(*treadmill->TreadmillItem), c.owned);
    EXPECT_FLOAT_EQ(treadmill->multiplier, c.force) << c.owned;
    EXPECT_FLOAT_EQ(treadmill->scroll->SpeedX(), c.belt) << c.owned;
    EXPECT_TRUE(treadmill->Visuals->ActiveSelf()) << c.owned;
  }
  GameManager::Instance()->StartGame();
  EXPECT_FLOAT_EQ(treadmill->multiplier, 0.2f);
  EXPECT_FLOAT_EQ(treadmill->scroll->SpeedX(), -1.05f);
}

TEST_F(DiggingContentTest, TheSunLightsTheWallFromAboveTheCameraAndItsShadowsFallOnIt) {
  LoadGameScene();
  GameObject* sun = GameObject::Find("Directional Light");
  ASSERT_NE(sun, nullptr);
  auto* light = sun->GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  const glm::vec3 towards = light->Direction();
  EXPECT_LT(towards.y, -0.3f) << "from above";
  EXPECT_GT(towards.z, 0.5f) << "from the camera's side, onto the wall's face";
  EXPECT_GT(towards.x, 0.0f) << "from the left, where the excavator stands";
  EXPECT_TRUE(light->Shadows());
  // The wall takes shadows unless the optimisation setting switches them off.
  for (bool optimised : {true, false}) {
    RemoteConfig::OptimizationConfig.IsEnabled = optimised;
    LoadGameScene();
    EXPECT_EQ(FindObjectOfType<WallMesh>()->ReceiveShadows(), !optimised) << optimised;
  }
  RemoteConfig::OptimizationConfig = {};
}

TEST_F(DiggingContentTest, ABlockKnockedOutOfThePlayfieldIsRetiredUnpaidAndStandsBackAfterTheRun) {
  LoadGameScene();
  auto* map = FindObjectOfType<Map>();
  auto* net = FindObjectOfType<LostBlocks>();
  ASSERT_NE(net, nullptr);
  const float money = KeyValueStore::GetFloat("Money", 0.0f);
  // Over the back wall onto the excavator's ground, and off the level's far side.
  const std::vector<glm::vec3> outside = {{-1.5f, 3.0f, 0.0f}, {25.0f, 2.0f, 0.0f}};
  for (size_t i = 0; i < outside.size(); ++i) {
    GameObject* block = map->blocks[i].Get();
    block->SetTag("Player");
    block->AddComponent<Rigidbody>();
    block->GetTransform()->SetPosition(outside[i]);
  }
  Seconds(3.0);
  for (size_t i = 0; i < outside.size(); ++i)
    EXPECT_FALSE(map->blocks[i]->ActiveSelf()) << outside[i].x;
  EXPECT_EQ(net->retired, static_cast<int>(outside.size()));
  EXPECT_EQ(KeyValueStore::GetFloat("Money", 0.0f), money) << "a lost block earns nothing";
  map->ResetMap();
  EXPECT_TRUE(map->blocks[0]->ActiveSelf());
  EXPECT_EQ(map->blocks[0]->GetTransform()->LocalPosition(), map->blocksPoses[0]);
}

TEST_F(DiggingContentTest, InABoostedDigMostBrokenBlocksAreSoldAndNoneFallsForEver) {
  KeyValueStore::SetInt("Long", 8);
  LoadGameScene();
  Seconds(1.0);  // the first launch starts a run by itself
  auto* manager = GameManager::Instance();
  ASSERT_EQ(manager->gameState, GameManager::GameState::GameStart);
  manager->currentOilUI->CurrentOilValue = 600.0f;
  FindObjectOfType<PowerTimer>()->StartTimer(1e6f);  // every touched block breaks
  auto* stick = GameObject::Create("Stick")->AddComponent<ScriptedDirection>();
  stick->TakeOver();
  auto* map = FindObjectOfType<Map>();
  const auto* progress = FindObjectOfType<Progress>();
  // Short of completing the level, which would load the scene anew; then the
  // head holds still while the last broken blocks roll down.
  for (int i = 0; i < 150 && progress->currentCount > 40; ++i) {
    if (!test::SteerToNearestBlock(*stick)) break;
    Seconds(0.2);
  }
  stick->Set(glm::vec2(0.0f));
  Seconds(5.0);
  int broken = 0, hidden = 0, below = 0;
  for (const auto& block : map->blocks) {
    if (!block->CompareTag("Player") && !block->CompareTag("GemCollected")) continue;
    ++broken;
    hidden += !block->ActiveSelf();
    below += block->ActiveSelf() && block->GetTransform()->Position().y < -2.0f;
  }
  const int sold = hidden - FindObjectOfType<LostBlocks>()->retired;
  EXPECT_GT(broken, 200);
  EXPECT_GT(sold, broken * 6 / 10) << sold << " of " << broken;
  EXPECT_EQ(below, 0) << "loose blocks under the level";
}

// A fast dig's show: labels and coins for its sales, the counter punched,
// bursts at its breaks and a shake for its chunks; all of it gone once the
// dig stands still. The effects draw none of the game's random numbers, so
// the breaks and the coins' values stay what they would be without them.
TEST_F(DiggingContentTest, AFastDigShowsItsSalesAndBreaksAndAllOfItComesToRest) {
  KeyValueStore::SetInt("Long", 8);
  KeyValueStore::SetInt("Level", 11);  // the full wall: the dig does not complete it
  LoadGameScene();
  Seconds(1.0);  // the first launch starts a run by itself
  auto* sales = FindObjectOfType<SaleEffects>();
  auto* digs = FindObjectOfType<DigEffects>();
  ASSERT_TRUE(sales && digs && digs->shaken);
  GameManager::Instance()->currentOilUI->CurrentOilValue = 600.0f;
  FindObjectOfType<PowerTimer>()->StartTimer(1e6f);  // every touched block breaks
  auto* stick = GameObject::Create("Stick")->AddComponent<ScriptedDirection>();
  stick->TakeOver();
  const Transform* counter = Ui::FindPath("EconomyCanvas/MoneyCounter")->GetTransform();
  const Transform* rig = digs->shaken->GetTransform();
  EXPECT_EQ(rig->Position(), content::layout::kCameraRig);
  bool label = false, coin = false, punch = false, burst = false, shake = false;
  for (int frame = 0; frame < 60 * 20 && !(label && coin && punch && burst && shake); ++frame) {
    if (frame % 12 == 0) test::SteerToNearestBlock(*stick);
    Frames(1);
    label |= sales->LabelsShown() > 0;
    coin |= sales->CoinsFlying() > 0;
    punch |= counter->LocalScale().x > 1.01f;
    shake |= digs->Shaking() && rig->Position() != content::layout::kCameraRig;
    for (const auto& b : digs->bursts) burst |= b->IsPlaying();
  }
  EXPECT_TRUE(label && coin && punch && burst && shake)
      << "label " << label << ", coin " << coin << ", punch " << punch << ", burst " << burst
      << ", shake " << shake;
  GameManager::Instance()->BackToMenu();  // the blocks stand back: no more sales or breaks
  Seconds(3.0);
  EXPECT_EQ(sales->LabelsShown(), 0);
  EXPECT_EQ(sales->CoinsFlying(), 0);
  EXPECT_EQ(counter->LocalScale(), glm::vec3(1.0f));
  EXPECT_FALSE(digs->Shaking());
  EXPECT_EQ(rig->Position(), content::layout::kCameraRig);

  Random::Seed(11);
  const float next = Random::Value();
  Random::Seed(11);
  for (int i = 0; i < 30; ++i) digs->BlockBroken(glm::vec3(5.0f, 5.0f, 0.0f));
  sales->ShowSale(2.5f);
  for (int i = 0; i < 40; ++i) {
    digs->Update();
    sales->Update();
  }
  EXPECT_EQ(Random::Value(), next) << "an effect drew one of the game's random numbers";
}

// Broken blocks at their fastest: the head's break impulse throws a block at
// up to 20 units a second down or 10 sideways, and a fall from the wall's top
// adds more before the floor: about 26 units a second there, half a unit, or
// three blocks, per physics step.
class FastBlocksTest : public DiggingContentTest {
 protected:
  // Block i of the wall, broken as the head breaks it, at `from` with `velocity`.
  GameObject* Throw(size_t i, const glm::vec3& from, const glm::vec3& velocity) {
    GameObject* block = FindObjectOfType<Map>()->blocks[i].Get();
    block->SetActive(true);
    block->GetTransform()->SetPosition(from);
    block->SetTag("Player");
    auto* body = block->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                         RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationY);
    body->SetMass(0.1f);
    body->SetVelocity(velocity);
    return block;
  }
  static constexpr float kWallTop = content::layout::kWallOrigin.y + content::layout::kWallSize;
};

TEST_F(FastBlocksTest, NoneGoesThroughTheFloorThePitOrTheirWalls) {
  LoadGameScene();
  auto* map = FindObjectOfType<Map>();
  for (const auto& block : map->blocks) block->SetActive(false);  // the wall out of the way
  struct Shot {
    glm::vec3 from, velocity;
  };
  std::vector<Shot> shots;
  using namespace content::layout;
  // Down from the wall's top onto the pit's bottom and the floor.
  for (float x = kPitLeft + 0.1f; x < kFloorHigh.x; x += 0.3f)
    shots.push_back({{x, kWallTop, 0}, {0, -20, 0}});
  // Left at the pit's wall and the stop above it, right at the stop past the floor's high end.
  for (float y = kPitBottom + 0.3f; y < kWallTop; y += 0.4f) {
    shots.push_back({{kPitLeft + 1.0f, y, 0}, {-10, 0, 0}});
    shots.push_back({{kFloorHigh.x - 1.0f, std::max(y, kFloorHigh.y + 0.3f), 0}, {10, 0, 0}});
  }
  ASSERT_LT(shots.size(), map->blocks.size());
  std::vector<GameObject*> thrown;
  for (size_t i = 0; i < shots.size(); ++i)
    thrown.push_back(Throw(i, shots[i].from, shots[i].velocity));
  Seconds(3.0);
  // A block through a floor or wall falls into the net under the level.
  EXPECT_EQ(FindObjectOfType<LostBlocks>()->retired, 0);
  for (size_t i = 0; i < thrown.size(); ++i) {
    if (!thrown[i]->ActiveSelf()) continue;  // sold in the pit
    const glm::vec3 p = thrown[i]->GetTransform()->Position();
    EXPECT_TRUE(p.x > kPitLeft - 0.2f && p.x < kFloorHigh.x + 0.2f && p.y > kPitBottom - 0.2f)
        << "thrown from " << shots[i].from.x << ", " << shots[i].from.y << " now at " << p.x << ", "
        << p.y;
  }
}

TEST_F(FastBlocksTest, NoneSinksIntoTheStandingWall) {
  // The last level's picture fills every cell.
  const auto text = Assets::ReadText("levels/levels.json");
  const auto table = text ? JsonUtility::Parse(*text, "levels.json") : std::nullopt;
  ASSERT_TRUE(table && table->contains("levels"));
  KeyValueStore::SetInt("Level", static_cast<int>((*table)["levels"].size()) - 1);
  LoadGameScene();
  auto* map = FindObjectOfType<Map>();
  ASSERT_EQ(map->blocks.size(), static_cast<size_t>(Map::kCells));
  // The bottom row's blocks, thrown down onto the top of the wall.
  std::vector<GameObject*> thrown;
  for (int c = 2; c < Map::kColumns - 2; c += 3) {
    const float x = content::layout::kWallOrigin.x + (c + 0.5f) * content::layout::kBlockSize;
    thrown.push_back(Throw(static_cast<size_t>(c), {x, kWallTop + 0.3f, 0}, {0, -20, 0}));
  }
  Seconds(0.3);
  const float left = content::layout::kWallOrigin.x, right = left + content::layout::kWallSize;
  for (GameObject* block : thrown) {
    const glm::vec3 p = block->GetTransform()->Position();
    if (p.x < left || p.x > right) continue;  // bounced off the wall's side
    EXPECT_GT(p.y, kWallTop - 0.5f * content::layout::kBlockSize) << "at x " << p.x;
  }
}

// Remembers the objects whose solids touched its own.
class TouchLog : public Component {
 public:
  std::vector<GameObject*> touched;
  void OnCollisionEnter(Collider* other) override { touched.push_back(other->GetGameObject()); }
};

// A broken block falls in front of the wall, out of the core's reach: a
// boosted head, the biggest, still shoves a large one aside; the smallest
// head lets it fall past.
TEST_F(DiggingContentTest, ABoostedHeadShovesALooseBlockTheSmallestLetsItFallPast) {
  for (bool boosted : {false, true}) {
    LoadGameScene();
    auto* upgrade = FindObjectOfType<Upgrade>();
    ASSERT_NE(upgrade, nullptr);
    upgrade->UpdateSize(boosted);
    GameObject* head = upgrade->CurrentHead();
    ASSERT_NE(head, nullptr);
    GameObject* block = FindObjectOfType<Map>()->blocks[0].Get();
    block->GetTransform()->SetLocalScale(glm::vec3(1.3f));
    Head::Loosen(*block);
    auto* log = block->AddComponent<TouchLog>();
    const glm::vec3 above = head->GetTransform()->Position() + glm::vec3(0.0f, 0.4f, 0.0f);
    block->GetTransform()->SetPosition({above.x, above.y, block::kBrokenDepth});
    Seconds(0.5);
    const bool met =
        std::find(log->touched.begin(), log->touched.end(), head) != log->touched.end();
    EXPECT_EQ(met, boosted) << (boosted ? "boosted" : "size 0");
  }
}

// The wall's blocks stand tilted by up to 13 degrees about each axis, scaled
// up to 1.3 and a little out of the plane; a broken block keeps its tilt and
// steps in front of them. At the largest of all of these it still falls past
// the standing blocks instead of catching on them.
TEST_F(DiggingContentTest, ABrokenBlockFallsClearOfTheStandingWallAtItsLargestTilt) {
  KeyValueStore::SetInt("Level", 11);  // the full wall
  LoadGameScene();
  auto* map = FindObjectOfType<Map>();
  ASSERT_EQ(map->blocks.size(), static_cast<size_t>(Map::kCells));
  for (const auto& block : map->blocks) {
    Transform* t = block->GetTransform();
    t->SetLocalScale(glm::vec3(1.3f));
    t->SetLocalEulerAngles({13.0f, 13.0f, 13.0f});
    t->SetPosition(t->Position() - glm::vec3(0.0f, 0.0f, 0.02f));
  }
  // Every fourth block of a row high in the wall, broken without a push.
  std::vector<GameObject*> broken;
  for (int c = 2; c < Map::kColumns - 2; c += 4) {
    GameObject* block = map->Cell(c, 60);
    Head::Loosen(*block);
    broken.push_back(block);
  }
  Seconds(3.0);
  for (GameObject* block : broken) {
    if (!block->ActiveSelf()) continue;  // sold in the pit
    const glm::vec3 p = block->GetTransform()->Position();
    EXPECT_LT(p.y, content::layout::kWallOrigin.y)
        << "caught in the wall at " << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace dh
