#pragma once
// Builds the wall for the current level: picks the level picture and
// material (normal, house variant or bonus), hides the cells the picture
// leaves empty, colours the rest through the wall mesh's texture
// coordinates, and hands the wall to Map. Runs when the scene starts and
// again whenever the game controller asks for it (the bonus wall).

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;
class Image;
class ImageAsset;
class Map;
class Material;
class WallMesh;

// A level picture as the wall keeps it: one pixel per cell (see CellPicture),
// decoded from its file when a wall first needs it.
using LevelPicture = std::shared_ptr<const ImageAsset>;
using LevelMaterial = std::shared_ptr<Material>;

class MapCreatorEditor : public Component {
 public:
  Ref<Map> _map;
  std::vector<LevelPicture> _sprite;                 // pictures of the normal levels
  std::vector<LevelMaterial> _materials;             // materials of the normal levels
  std::vector<LevelMaterial> _OptimizedMaterials;    // the same, cheaper to draw
  Ref<WallMesh> _simpleMeshRen;                      // the wall's single mesh
  Ref<GameObject> _parent;                           // parent of the 6,400 block objects
  std::vector<LevelPicture> _spriteAb;               // pictures of the house variant
  std::vector<LevelMaterial> _optimizedMaterialsAB;  // materials of the house variant
  LevelPicture _bonusLevelSprite;                    // picture of the bonus level
  LevelMaterial _bonusLevelMaterial;                 // material of the bonus level
  std::vector<glm::ivec2> trashHolder;  // empty cells of the last generation, (column, row)
  float X = 0.00815f;                   // texture step per column
  float Y = 0.025f;                     // texture step per row
  bool IsBonusLevel = false;            // the generated wall is the bonus wall
  int _level = 0;                       // level number used by the last generation
  LevelPicture _currentSprite;          // picture used by the last generation

  void Start() override;

  // Builds the wall for the stored level number (or the bonus wall while a
  // bonus level is active) and registers it with Map.
  void GenerateLevel();
  // Builds the level's wall, or the bonus wall.
  void GenerateWall(bool bonusWall);

  // A designer's level picture (at least 800 x 800) reduced to what the wall
  // samples, one pixel per cell, named as the picture: the alpha of cell
  // (column, row) is that of the pixel at the centre of the cell's 10 x 10
  // square, counted from the bottom-left; its colour is the picture's where
  // the block's texture coordinate lands with texture steps of 1/80 (the
  // steps the game sets), so the wall textured with the reduced picture
  // looks as it would with the whole one. A picture that did not load or is
  // too small gives a plain stone fallback (an error line for the size).
  static Image CellPicture(const Image& picture);
  // A level picture file, decoded and reduced when it is first needed.
  static LevelPicture PictureFile(std::string relativePath);
  // The same for a picture already in memory.
  static LevelPicture PictureOf(const Image& picture);

  // Whether the reduced picture fills cell (column, row).
  static bool FillsCell(const Image& cells, int column, int row);
  // A reduced picture the wall can be built from: one pixel per cell, made
  // from a picture that loaded and was large enough.
  static bool IsUsablePicture(const Image* cells);

  static constexpr glm::vec3 kWallPosition{1.98f, 0.54f, 0.0f};
  static constexpr glm::vec3 kBonusWallPosition{1.5f, 0.54f, 0.0f};

 private:
  void ChooseLevelLook(LevelPicture& picture, LevelMaterial& material) const;
  std::vector<glm::vec2> SampleCells(const LevelPicture& picture);
  void EmptyTrashCells();
  void RestoreFilledCells();
};

}  // namespace dh
