// The level wall: picture sampling at cell centres, bad pictures, level
// wrap-around, registration with jitter, gems, resets and regeneration
// between the level's wall and the bonus wall.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/wall/gem_spawner.h"
#include "gameplay/wall/map.h"
#include "gameplay/wall/map_creator_editor.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/physics.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "support/player_test.h"

namespace dh {
namespace {

using Cell = std::pair<int, int>;  // (column, row)

// An 800 x 800 picture whose only opaque pixels are the centres of `cells`
// (sampling anywhere but the exact centre pixel reads an empty cell), as the
// wall keeps it.
LevelPicture Picture(const std::vector<Cell>& cells, int size = 800) {
  // A cell is 10 pixels wide, so 800 pixels hold 80 cells a side, and cell (2, 3) is read at pixel
  // (25, 35). Pixels left unset stay transparent and count as empty.
  Image image(size, size);
  for (auto [c, r] : cells) image.SetPixel(10 * c + 5, 10 * r + 5, {200, 100, 50, 255});
  return MapCreatorEditor::PictureOf(image);
}

// Lists the cells row by row from the bottom. The far edges are excluded: c0 = 20 with 60 columns
// ends at column 79.
std::vector<Cell> CellRect(int c0, int r0, int columns, int rows) {
  std::vector<Cell> cells;
  for (int r = r0; r < r0 + rows; ++r)
    for (int c = c0; c < c0 + columns; ++c) cells.emplace_back(c, r);
  return cells;
}

// Builds the whole wall by hand: a root with the generator and the mesh, and below it a grid
// object that holds the Map, the GemSpawner and one block for each cell. Tests then change
// pictures, settings or blocks and rebuild through the generator or the map.
class WallTest : public test::PlayerTest {
 protected:
  WallTest() {
    // These settings are static and outlive a test, so each test begins from their defaults.
    RemoteConfig::WallGemsConfig = {};
    RemoteConfig::HouseLevelConfig = {};
    RemoteConfig::OptimizationConfig = {};
    // Has to be registered before the spawner's _brick is fetched by the same name further down.
    Prefab::Register("Gem", [](GameObject* parent) { return GameObject::Create("Gem", parent); });
    BuildBatch([this] {
      GameObject* wall = GameObject::Create("Wall");
      generator = wall->AddComponent<MapCreatorEditor>();
      mesh = wall->AddComponent<WallMesh>();
      GameObject* grid = GameObject::Create("Blocks", wall);
      map = grid->AddComponent<Map>();
      gems = grid->AddComponent<GemSpawner>();
      gems->_brick = Prefab::Get("Gem");
      std::vector<GameObject*> cubes;
      // Rows on the outside and columns on the inside give block (c, r) the child index c + 80 *
      // r, the same index that the texture coordinates use. Another order would mix up the cells.
      for (int r = 0; r < Map::kRows; ++r)
        for (int c = 0; c < Map::kColumns; ++c) {
          GameObject* block = GameObject::Create("Block", grid);
          block->SetTag("Finish");
          // A block sits in the middle of its unit cell, so cell (3, 2) is at (3.5, 2.5). The
          // bonus wall test relies on this to check that blocks come home.
          block->GetTransform()->SetLocalPosition({c + 0.5f, r + 0.5f, 0.0f});
          cubes.push_back(block);
        }
      mesh->SetBlocks(cubes);
      generator->_map = map;
      generator->_parent = grid;
      generator->_simpleMeshRen = mesh;
      // Each list holds a material with a name of its own, so a test can tell from the name which
      // list the generator picked.
      generator->_materials = {Material::Create("Level")};
      generator->_OptimizedMaterials = {Material::Create("Level optimised")};
      generator->_optimizedMaterialsAB = {Material::Create("House")};
      generator->_bonusLevelMaterial = Material::Create("Bonus");
    });
  }
  ~WallTest() override { RemoteConfig::WallGemsConfig = {}; }

  // Sets the pictures and lets the generator's start build the first wall.
  void Start(std::vector<LevelPicture> pictures) {
    // The pictures must be in place before the first frame, because the generator builds from them
    // when it starts. Later rebuilds in a test call GenerateLevel or GenerateWall instead.
    generator->_sprite = std::move(pictures);
    Frames(1);
  }

  GameObject* Block(int c, int r) const { return map->Cell(c, r); }
  // Goes through the grid's children rather than map->blocks, so hidden and unregistered blocks
  // are counted too.
  int CountTagged(const char* tag) const {
    int n = 0;
    for (int i = 0; i < Map::kCells; ++i)
      n += map->GetTransform()->GetChild(i)->GetGameObject()->CompareTag(tag);
    return n;
  }
  bool ErrorMentions(const std::string& text) const {
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

  MapCreatorEditor* generator = nullptr;
  WallMesh* mesh = nullptr;
  Map* map = nullptr;
  GemSpawner* gems = nullptr;
};

TEST_F(WallTest, CellsExistWhereTheCellCentrePixelIsOpaqueCountedFromTheBottomLeft) {
  Image picture(800, 800);
  picture.SetPixel(5, 5, {1, 1, 1, 255});     // cell (0, 0): bottom-left corner
  picture.SetPixel(795, 15, {1, 1, 1, 1});    // cell (79, 1): any alpha but 0
  picture.SetPixel(14, 14, {1, 1, 1, 255});   // inside cell (1, 1) but off its centre
  picture.SetPixel(25, 795, {1, 1, 1, 255});  // cell (2, 79): top row
  Start({MapCreatorEditor::PictureOf(picture)});

  EXPECT_EQ(map->blocks.size(), 3u);
  // Each cell without a block is listed here, so blocks and trash together make up the 6,400
  // cells.
  EXPECT_EQ(generator->trashHolder.size(), 6400u - 3u);
  EXPECT_EQ(generator->trashHolder.front(), glm::ivec2(1, 0)) << "row-major from the bottom row";
  for (auto [c, r] : std::vector<Cell>{{0, 0}, {79, 1}, {2, 79}}) {
    EXPECT_TRUE(Block(c, r)->ActiveSelf()) << c << "," << r;
    EXPECT_TRUE(Block(c, r)->CompareTag("Finish"));
    const glm::vec2 uv = mesh->TextureCoordinate(c + 80 * r);
    // For cell (79, 1) this gives u = 0.00815 x 79 + 0.006 = 0.64985 and v = 0.025 + 0.006 =
    // 0.031.
    EXPECT_NEAR(uv.x, 0.00815f * c + 0.006f, 1e-6f);
    EXPECT_NEAR(uv.y, 0.025f * r + 0.006f, 1e-6f);
  }
  GameObject* empty = Block(1, 1);
  EXPECT_FALSE(empty->ActiveSelf());
  EXPECT_TRUE(empty->CompareTag("Untagged"));
  // An empty cell's block is not destroyed: it is hidden, loses its tag and is parked at this one
  // place, ready for a later wall that needs it.
  EXPECT_EQ(empty->GetTransform()->LocalPosition(), glm::vec3(0, 0, -1));
  EXPECT_EQ(mesh->TextureCoordinate(1 + 80), glm::vec2(0, 1));
  EXPECT_EQ(generator->GetTransform()->Position(), MapCreatorEditor::kWallPosition);
  EXPECT_FALSE(generator->IsBonusLevel);
}

TEST_F(WallTest, UnusablePicturesGiveAnErrorLineAndAFullWall) {
  struct Case {
    const char* what;
    LevelPicture picture;
  };
  // At 790 pixels there is room for only 79 cells a side, so the first picture is refused although
  // its painted cells all lie inside it. The other two cases have no usable picture at all.
  const std::vector<Case> cases = {
      {"too small", Picture(CellRect(0, 0, 10, 10), 790)},
      {"failed to load", MapCreatorEditor::PictureFile("levels/missing.png")},
      {"not set", nullptr},
  };
  for (const Case& c : cases) {
    // Without this, the error line of an earlier case would satisfy the check for the next one.
    warnings.clear();
    generator->_sprite = {c.picture};
    generator->GenerateLevel();
    EXPECT_TRUE(ErrorMentions("level picture")) << c.what;
    EXPECT_EQ(map->blocks.size(), 6400u) << c.what;
    EXPECT_TRUE(generator->trashHolder.empty()) << c.what;
  }
}

TEST_F(WallTest, LevelNumbersWrapAroundEachListOnItsOwn) {
  std::vector<LevelPicture> pictures;
  // Picture number i holds i blocks, so the block count alone shows which picture was used.
  for (int i = 1; i <= 12; ++i) pictures.push_back(Picture(CellRect(0, 0, i, 1)));
  generator->_materials = {Material::Create("a"), Material::Create("b"), Material::Create("c")};
  RemoteConfig::OptimizationConfig.IsEnabled = false;
  KeyValueStore::SetInt("Level", 13);
  Start(pictures);
  EXPECT_EQ(generator->_level, 13);
  // With 12 pictures, level 13 gives 13 mod 12 = 1, the second picture, which has two blocks. The
  // three materials wrap separately.
  EXPECT_EQ(generator->_currentSprite, pictures[1]);
  EXPECT_EQ(map->blocks.size(), 2u);
  EXPECT_EQ(mesh->SharedMaterial()->Name(), "b");  // 13 mod 3

  RemoteConfig::HouseLevelConfig.IsEnabled = true;
  // A list of one picture takes any level number, since 13 mod 1 = 0. The house setting changes
  // both the picture list and the material list, even with the optimisation setting off.
  generator->_spriteAb = {Picture(CellRect(0, 0, 5, 1))};
  generator->GenerateLevel();
  EXPECT_EQ(map->blocks.size(), 5u);
  EXPECT_EQ(mesh->SharedMaterial()->Name(), "House");
}

TEST_F(WallTest, RegistrationJittersEachBlockAndRecordsTheJitteredPlace) {
  Start({Picture(CellRect(0, 0, 80, 80))});
  ASSERT_EQ(map->blocks.size(), 6400u);
  ASSERT_EQ(map->blocksPoses.size(), 6400u);
  int shifted = 0;
  for (size_t i = 0; i < map->blocks.size(); ++i) {
    const Transform* t = map->blocks[i]->GetTransform();
    const float s = t->LocalScale().x;
    EXPECT_TRUE(s >= 0.9f && s <= 1.3f && t->LocalScale() == glm::vec3(s));
    // The recorded place has to include the jitter, because ResetMap later puts the block back
    // exactly there.
    EXPECT_EQ(t->LocalPosition(), map->blocksPoses[i]);
    const float z = t->Position().z;
    EXPECT_LE(std::abs(z), 0.02f + 1e-6f);
    shifted += z != 0.0f;
  }
  // One in ten of 6,400 is 640. Independent draws would scatter by about 24 around that, so the
  // limits of 400 and 900 leave ample room for chance.
  EXPECT_GT(shifted, 400) << "about one block in ten moves in depth";
  EXPECT_LT(shifted, 900);
}

TEST_F(WallTest, GemsOnePerThreeHundredBlocksFromAPoolAndOnlyWhenSwitchedOn) {
  Start({Picture(CellRect(0, 0, 80, 80))});
  EXPECT_EQ(CountTagged("Gem"), 0) << "wall gems are off by default";
  EXPECT_TRUE(gems->_bricksPool.empty());

  RemoteConfig::WallGemsConfig.IsEnabled = true;
  // The gem setting is picked up on a reset, so the wall need not be generated again.
  map->ResetMap();
  const int placed = CountTagged("Gem");
  EXPECT_GE(placed, 15);
  // 6,400 / 300 rounds down to 21, the most gems this wall can carry.
  EXPECT_LE(placed, 21);
  for (const auto& gem : gems->_bricksPool) {
    // The pool also keeps gems that are not in use; these are inactive and need not sit on a
    // block.
    if (!gem->ActiveSelf()) continue;
    EXPECT_EQ(gem->Name(), "Gem(Clone)");
    EXPECT_TRUE(gem->Parent()->CompareTag("Gem"));
    EXPECT_EQ(gem->GetTransform()->LocalPosition(), glm::vec3(0));
  }
  const size_t pooled = gems->_bricksPool.size();
  // If each reset made new gems, five rounds of 15 or more would push the pool far past 21, so the
  // limit shows that old gems are used again.
  for (int i = 0; i < 5; ++i) map->ResetMap();
  EXPECT_LE(gems->_bricksPool.size(), 21u);
  EXPECT_GE(gems->_bricksPool.size(), pooled);
  EXPECT_LE(CountTagged("Gem"), 21);

  generator->_sprite = {Picture(CellRect(0, 0, 80, 3))};  // 240 blocks
  generator->GenerateLevel();
  EXPECT_EQ(CountTagged("Gem"), 0) << "below 300 blocks no gem is placed";
  // Gems from the fuller wall go back to the pool hidden instead of staying on blocks that are now
  // empty.
  for (const auto& gem : gems->_bricksPool) EXPECT_FALSE(gem->ActiveSelf());
}

TEST_F(WallTest, ResetMapStandsEveryBrokenBlockInItsRecordedPlace) {
  Start({Picture(CellRect(10, 10, 30, 20))});
  ASSERT_EQ(map->blocks.size(), 600u);
  // A run: blocks broken and sold, blown away, carried off.
  for (size_t i = 0; i < map->blocks.size(); i += 3) {
    GameObject* block = map->blocks[i].Get();
    // The steps of three mix the states: block 0 is GemCollected and hidden, block 3 is Player and
    // visible, block 6 is GemCollected and visible.
    block->SetTag(i % 2 ? "Player" : "GemCollected");
    block->GetTransform()->SetLocalPosition({-5.0f, -7.0f, 0.0f});
    if (i % 4 == 0) block->SetActive(false);
  }
  map->ResetMap();
  for (size_t i = 0; i < map->blocks.size(); ++i) {
    const GameObject* block = map->blocks[i].Get();
    EXPECT_TRUE(block->ActiveSelf());
    EXPECT_TRUE(block->CompareTag("Finish"));
    EXPECT_EQ(block->GetTransform()->LocalPosition(), map->blocksPoses[i]);
    const glm::vec3 tilt = block->GetTransform()->LocalEulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      // Euler angles are read from 0 to 360, so a tiny negative tilt such as -0.005 comes back as
      // 359.995. Folding it below zero lets one range check cover it.
      const float a = tilt[axis] > 180.0f ? tilt[axis] - 360.0f : tilt[axis];
      EXPECT_TRUE(a > -0.01f && a < 11.01f) << a;
    }
  }
  EXPECT_FALSE(Block(0, 0)->ActiveSelf()) << "empty cells stay out of the wall";
}

TEST_F(WallTest, TheBonusWallReusesTheBlocksAndTheLevelWallComesBackWhole) {
  // The two walls share columns and rows 20 to 39, which is 400 cells, so some blocks serve both
  // walls and others only one.
  const std::vector<Cell> levelCells = CellRect(0, 0, 40, 40);    // 1,600 blocks
  const std::vector<Cell> bonusCells = CellRect(20, 20, 60, 60);  // 3,600, overlapping
  Start({Picture(levelCells)});
  generator->_bonusLevelSprite = Picture(bonusCells);
  // A run breaks part of the level's wall before the bonus level begins.
  for (size_t i = 0; i < 500; ++i) {
    map->blocks[i]->SetTag("Player");
    map->blocks[i]->GetTransform()->SetLocalPosition({3.0f, -20.0f, 0.0f});
    // Odd blocks are hidden while even ones stay visible far from their cells, so the rebuild has
    // to undo both kinds of damage.
    map->blocks[i]->SetActive(i % 2 == 0);
  }

  generator->GenerateWall(true);
  map->ResetMap();
  EXPECT_TRUE(generator->IsBonusLevel);
  EXPECT_EQ(generator->GetTransform()->Position(), MapCreatorEditor::kBonusWallPosition);
  EXPECT_EQ(mesh->SharedMaterial()->Name(), "Bonus");
  EXPECT_EQ(map->blocks.size(), bonusCells.size()) << "each block registered once";
  // The size of the list could be right even with one block in it twice and another missing; the
  // set rules that out.
  std::set<const GameObject*> unique;
  for (const auto& block : map->blocks) unique.insert(block.Get());
  EXPECT_EQ(unique.size(), bonusCells.size());
  EXPECT_EQ(CountTagged("Finish"), static_cast<int>(bonusCells.size()));
  EXPECT_TRUE(Block(79, 79)->ActiveSelf()) << "a cell the level's picture hid stands again";
  EXPECT_FALSE(Block(0, 0)->ActiveSelf());
  EXPECT_EQ(mesh->TextureCoordinate(0), glm::vec2(0, 1));

  generator->GenerateLevel();
  map->ResetMap();
  EXPECT_FALSE(generator->IsBonusLevel);
  EXPECT_EQ(map->blocks.size(), levelCells.size());
  EXPECT_EQ(CountTagged("Finish"), static_cast<int>(levelCells.size()));
  for (auto [c, r] : levelCells) {
    ASSERT_TRUE(Block(c, r)->ActiveSelf()) << c << "," << r;
    const glm::vec3 p = Block(c, r)->GetTransform()->LocalPosition();
    // Only x and y are compared, because registration may shift a block in depth.
    ASSERT_NEAR(p.x, c + 0.5f, 1e-4f) << "back at its own cell, not where it fell";
    ASSERT_NEAR(p.y, r + 0.5f, 1e-4f);
  }
  EXPECT_FALSE(Block(79, 79)->ActiveSelf());
}

TEST_F(WallTest, ResettingABlockAloneOnTheWallKeepsThePhysicsWorldSound) {
  // The fixture's blocks carry no colliders, so they are added here, before the wall is built.
  for (int i = 0; i < Map::kCells; ++i)
    map->GetTransform()->GetChild(i)->GetGameObject()->AddComponent<BoxCollider>();
  Start({Picture({{40, 40}})});
  ASSERT_EQ(map->blocks.size(), 1u);
  for (int i = 0; i < 3; ++i) {
    map->ResetMap();  // turns the block: its collider changes shape in its cell
    Frames(1);
  }
  // Removing the block makes the physics world drop a collider that has been turned several times.
  // No expectation follows: the test passes by getting through this last frame.
  GameObject::Destroy(map->blocks[0].Get());
  Frames(1);
}

}  // namespace
}  // namespace dh
