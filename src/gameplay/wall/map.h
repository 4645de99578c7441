#pragma once
// The wall's register of blocks. The wall is a fixed grid of 80 x 80 block
// objects, the children of the object that carries Map (child c + 80 r is the
// block of column c and row r). The level generator decides which cells the
// current picture fills; Map registers those blocks, gives each a small random
// jitter, remembers where each one stood, and stands every registered block
// back after a run.
//
// Regeneration (the bonus wall replacing the level's wall and back) registers
// afresh: the lists always hold exactly the cells of the current picture, each
// block once, so the progress counter is given the number of blocks that can
// really be broken and ResetMap restores the current wall.

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;

class Map : public Component {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 80;
  static constexpr int kCells = kColumns * kRows;

  // Registered blocks in registration order, and the local position of each
  // one at registration (after the jitter).
  std::vector<Ref<GameObject>> blocks;
  std::vector<glm::vec3> blocksPoses;
  // Counts the generations registered: a new picture (or the same one
  // again) each time it grows.
  int generation = 0;

  void Awake() override;

  // Registers and jitters the blocks the current picture fills, hands their
  // number to the progress counter and places gems. Called at the end of
  // every generation.
  void Processs();
  // Stands every registered block in its registered place with a fresh
  // rotation, and places new gems.
  void ResetMap();

  // Brings back a cell that an earlier picture left empty: the block stands
  // at its designed place again, intact. Called by the generator for the
  // cells its picture fills.
  void RestoreCell(GameObject* block);
  // The block of column c and row r, or nullptr.
  GameObject* Cell(int column, int row) const;
  // The registered intact block (tagged "Finish" or "Gem") nearest to
  // `point` in the wall's plane among those `accept` takes (all when empty),
  // or nullptr. For steering by code: the bot heads for the nearest block
  // its arm reaches.
  GameObject* NearestIntact(glm::vec3 point,
                            const std::function<bool(const glm::vec3&)>& accept = {}) const;

 private:
  void RememberDesignedPlaces();
  void StandBlock(GameObject* block);

  // Local position of every grid cell as the wall was built, by child index.
  std::vector<glm::vec3> _designedPlaces;
};

}  // namespace dh
