#pragma once
// Builds the wall for the current level: picks the level picture and
// material (normal, house variant or bonus), hides the cells the picture
// leaves empty, colours the rest through the wall mesh's texture
// coordinates, and hands the wall to Map. Runs when the scene starts and
// again whenever the game controller asks for it (the bonus wall).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;
class Map;

class MapCreatorEditor : public Component {
 public:
  Ref<Map> _map;
  Ref<GameObject> _parent;              // parent of the 6,400 block objects
  std::vector<glm::ivec2> trashHolder;  // empty cells of the last generation, (column, row)
  float X = 0.00815f;                   // texture step per column
  float Y = 0.025f;                     // texture step per row
  bool IsBonusLevel = false;            // the generated wall is the bonus wall
  int _level = 0;                       // level number used by the last generation

  void Start() override;

  // Builds the wall for the stored level number (or the bonus wall while a
  // bonus level is active) and registers it with Map.
  void GenerateLevel();
};

}  // namespace dh
