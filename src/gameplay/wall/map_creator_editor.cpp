/*
 * Turns the stored level number, or the bonus flag, into a finished wall. GenerateWall picks a
 * picture and a material, and SampleCells derives the texture coordinates from the picture while
 * listing its empty cells in trashHolder. RestoreFilledCells and EmptyTrashCells both read that
 * list to bring the block objects in line with the picture, and Map registers the result. The
 * pictures reach this path already reduced by CellPicture to one pixel per cell, so cell (column,
 * row) is simply pixel (column, row).
 */
#include "gameplay/wall/map_creator_editor.h"

#include <string>

#include "gameplay/bonus/bonus_level_manager.h"
#include "gameplay/wall/map.h"
#include "kernel/block_state.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering.h"

namespace dh {
namespace {

constexpr int kCellPixels = 10;
constexpr int kMinPictureSize = Map::kColumns * kCellPixels;  // 800
const glm::vec2 kEmptyCellCoordinate{0.0f, 1.0f};
// The texture step per column and row the game's wall uses: one texel per cell.
constexpr float kCellStep = 1.0f / Map::kColumns;
// What a wall without a usable picture is drawn in.
constexpr glm::u8vec4 kStone{184, 168, 153, 255};

// A filled cell's texture coordinate for texture steps of `step` per column and row.
glm::vec2 CellCoordinate(glm::vec2 step, int column, int row) {
  // The offset is just under half of a 1/80 step, so with that step the coordinate lands near the
  // middle of its cell: column 1 gives 0.0185, which is texel 14 of 800 and texel 1 of 80.
  return {step.x * static_cast<float>(column) + 0.006f, step.y * static_cast<float>(row) + 0.006f};
}

// The pixel nearest sampling reads at a texture coordinate, along a side of `size` pixels.
int TexelAt(float coordinate, int size) {
  // The cast truncates, so coordinates from 0 up to but not including 1 stay within 0 to size - 1.
  return static_cast<int>(coordinate * static_cast<float>(size));
}

// The entry for a level number; level numbers beyond the list wrap around.
template <class T>
T PickForLevel(const std::vector<T>& list, int level, const char* what) {
  // An empty list would make the modulo below divide by zero. Callers must expect the null result.
  if (list.empty()) {
    Log::Error(std::string("MapCreatorEditor: no ") + what + " set; the wall keeps its look");
    return nullptr;
  }
  const int n = static_cast<int>(list.size());
  // The second modulo keeps the index valid for negative levels: with 5 entries, level 7 picks
  // entry 2 and level -1 picks entry 4.
  return list[((level % n) + n) % n];
}

}  // namespace

Image MapCreatorEditor::CellPicture(const Image& picture) {
  const bool tooSmall = picture.Width() < kMinPictureSize || picture.Height() < kMinPictureSize;
  if (picture.IsFallback() || tooSmall) {
    if (!picture.IsFallback())  // a picture that did not load was logged by its loader
      Log::Error("Level picture \"" + picture.Name() + "\" is " + std::to_string(picture.Width()) +
                 " x " + std::to_string(picture.Height()) +
                 ", smaller than the 800 x 800 the wall samples");
    // The fallback already has the wall's size, so it is its fallback flag that makes
    // IsUsablePicture refuse it and SampleCells build a full wall.
    return Image::Fallback(picture.Name(), Map::kColumns, Map::kRows, kStone);
  }
  Image cells(Map::kColumns, Map::kRows);
  cells.SetName(picture.Name());
  for (int r = 0; r < Map::kRows; ++r)
    for (int c = 0; c < Map::kColumns; ++c) {
      const glm::vec2 uv = CellCoordinate({kCellStep, kCellStep}, c, r);
      glm::u8vec4 pixel =
          picture.GetPixel(TexelAt(uv.x, picture.Width()), TexelAt(uv.y, picture.Height()));
      // Alpha decides whether the cell exists, so it comes from a fixed pixel instead of the
      // colour's texel: cell (2, 3) reads pixel (25, 35), while in an 800 x 800 picture its colour
      // comes from (24, 34).
      pixel.a = picture.GetPixel(kCellPixels * c + 5, kCellPixels * r + 5).a;
      cells.SetPixel(c, r, pixel);
    }
  return cells;
}

LevelPicture MapCreatorEditor::PictureFile(std::string relativePath) {
  return ImageAsset::File(std::move(relativePath),
                          [](const Image& decoded) { return CellPicture(decoded); });
}

LevelPicture MapCreatorEditor::PictureOf(const Image& picture) {
  // The reduction runs right here, unlike in PictureFile, where it waits for the first use.
  return ImageAsset::Of(CellPicture(picture));
}

bool MapCreatorEditor::FillsCell(const Image& cells, int column, int row) {
  // Even the faintest non-zero alpha fills the cell.
  return cells.GetPixel(column, row).a != 0;
}

bool MapCreatorEditor::IsUsablePicture(const Image* cells) {
  // FillsCell reads pixels without a bounds check, so the exact size is required here.
  return cells && !cells->IsFallback() && cells->Width() == Map::kColumns &&
         cells->Height() == Map::kRows;
}

void MapCreatorEditor::Start() {
  GenerateLevel();
  // Setting this once is enough, because later generations change only the mesh's coordinates and
  // material.
  if (RemoteConfig::OptimizationConfig.IsEnabled && _simpleMeshRen) {
    _simpleMeshRen->SetCastShadows(false);
    _simpleMeshRen->SetReceiveShadows(false);
  }
}

void MapCreatorEditor::GenerateLevel() {
  const BonusLevelManager* bonus = BonusLevelManager::Instance();
  // Without a bonus manager the normal wall is built.
  GenerateWall(bonus && bonus->IsBonusLevelActive());
}

void MapCreatorEditor::GenerateWall(bool bonusWall) {
  // Read afresh for each generation, so a changed level number takes effect on the next wall.
  _level = keys::kLevel.Get();
  LevelPicture picture;
  LevelMaterial material;
  IsBonusLevel = bonusWall;
  if (bonusWall) {
    picture = _bonusLevelSprite;
    material = _bonusLevelMaterial;
    GetTransform()->SetPosition(kBonusWallPosition);
  } else {
    GetTransform()->SetPosition(kWallPosition);
    ChooseLevelLook(picture, material);
  }
  _currentSprite = picture;

  // This has to run first: it refills trashHolder, which the next two calls depend on.
  const std::vector<glm::vec2> coordinates = SampleCells(picture);
  RestoreFilledCells();
  EmptyTrashCells();
  if (WallMesh* mesh = _simpleMeshRen.Get()) {
    mesh->SetTextureCoordinates(coordinates);
    // With no material chosen the mesh keeps the one it has.
    if (material) mesh->SetSharedMaterial(material);
  }
  // Registration comes last because it goes by the tags that the restoring and emptying steps set.
  if (Map* map = _map.Get()) map->Processs();
}

void MapCreatorEditor::ChooseLevelLook(LevelPicture& picture, LevelMaterial& material) const {
  // The house variant takes precedence over the optimisation setting, which is not consulted here.
  if (RemoteConfig::HouseLevelConfig.IsEnabled) {
    material = PickForLevel(_optimizedMaterialsAB, _level, "house-level materials");
    picture = PickForLevel(_spriteAb, _level, "house-level pictures");
    return;
  }
  const bool optimised = RemoteConfig::OptimizationConfig.IsEnabled;
  material = PickForLevel(optimised ? _OptimizedMaterials : _materials, _level,
                          optimised ? "optimised level materials" : "level materials");
  // Optimisation swaps only the material; the picture list is the same either way.
  picture = PickForLevel(_sprite, _level, "level pictures");
}

std::vector<glm::vec2> MapCreatorEditor::SampleCells(const LevelPicture& asset) {
  const Image* picture = asset ? &asset->Get() : nullptr;  // decoded here on first use
  const bool usable = IsUsablePicture(picture);
  if (!usable) {
    const std::string name = asset ? "\"" + asset->Name() + "\"" : "(none)";
    Log::Error("MapCreatorEditor: level picture " + name +
               " is missing, unreadable or smaller than 800 x 800; building a full wall instead");
  }
  trashHolder.clear();
  std::vector<glm::vec2> coordinates;
  coordinates.reserve(Map::kCells * WallMesh::kVerticesPerBlock);
  // Rows outside and columns inside give the order of the wall's children, column + 80 * row.
  for (int r = 0; r < Map::kRows; ++r) {
    for (int c = 0; c < Map::kColumns; ++c) {
      glm::vec2 uv = kEmptyCellCoordinate;
      // Testing `usable` first keeps a null picture from being read. Without a usable picture
      // trashHolder stays empty and all cells are filled.
      if (!usable || FillsCell(*picture, c, r))
        uv = CellCoordinate({X, Y}, c, r);
      else
        trashHolder.emplace_back(c, r);
      // All vertices of a block share one coordinate, so the whole block shows a single point of
      // the texture.
      coordinates.insert(coordinates.end(), WallMesh::kVerticesPerBlock, uv);
    }
  }
  return coordinates;
}

void MapCreatorEditor::RestoreFilledCells() {
  // A cell an earlier picture left empty stands again when this picture fills it.
  Map* map = _map.Get();
  GameObject* parent = _parent.Get();
  if (!map || !parent) return;
  std::vector<bool> empty(Map::kCells, false);
  // Marks cells by child index, so cell (2, 3) becomes entry 242 and the loop below needs no
  // search.
  for (const glm::ivec2& cell : trashHolder) empty[cell.x + Map::kColumns * cell.y] = true;
  Transform* grid = parent->GetTransform();
  for (int i = 0; i < Map::kCells && i < grid->ChildCount(); ++i) {
    GameObject* block = grid->GetChild(i)->GetGameObject();
    // Broken or hidden blocks with other tags need nothing here, since Processs stands them
    // itself.
    if (!empty[i] && block::StateOf(*block) == block::State::Empty) map->RestoreCell(block);
  }
}

void MapCreatorEditor::EmptyTrashCells() {
  GameObject* parent = _parent.Get();
  if (!parent) {
    Log::Error("MapCreatorEditor: the block parent is not set; the wall is left as it is");
    return;
  }
  Transform* grid = parent->GetTransform();
  for (const glm::ivec2& cell : trashHolder) {
    Transform* child = grid->GetChild(cell.x + Map::kColumns * cell.y);
    if (!child) continue;
    // The designed place is not lost: Map has it on record, and RestoreCell returns the block
    // there.
    child->SetLocalPosition({0.0f, 0.0f, -1.0f});
    GameObject* block = child->GetGameObject();
    // Hiding alone would not do, because Processs shows every block that is not tagged empty.
    block::MarkEmpty(*block);
    block->SetActive(false);
  }
}

}  // namespace dh
