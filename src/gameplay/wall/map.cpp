/*
 * Keeps the list of blocks that make up the current wall and puts them back in place. Processs
 * builds the list from the grid's children after each generation, and ResetMap replays the stored
 * poses between generations. Both stand the blocks first and place gems last. The block's tag
 * decides whether it belongs to the wall, so the generator must have marked the empty cells before
 * Processs runs.
 */
#include "gameplay/wall/map.h"

#include "gameplay/wall/gem_spawner.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"

namespace dh {
namespace {

// A random rotation of whole degrees in [0, maxDegrees] about each axis.
glm::vec3 RandomTilt(int maxDegrees) {
  // The integer range leaves out its upper end, hence the + 1: for 13 the draw gives 0 to 13.
  const float x = static_cast<float>(Random::Range(0, maxDegrees + 1));
  const float y = static_cast<float>(Random::Range(0, maxDegrees + 1));
  const float z = static_cast<float>(Random::Range(0, maxDegrees + 1));
  return {x, y, z};
}

// A broken block that stands in the wall again holds still there: its body
// (added when it broke) becomes kinematic and forgets the speed it fell with.
void HoldStill(GameObject* block) {
  Rigidbody* body = block->GetComponent<Rigidbody>();
  if (!body) return;
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  body->SetKinematic(true);
}

}  // namespace

void Map::Awake() { RememberDesignedPlaces(); }

void Map::RememberDesignedPlaces() {
  // Only the first filled record counts. Later the blocks carry jitter or sit moved aside as empty
  // cells, and recording again would take those positions for the design.
  if (!_designedPlaces.empty()) return;
  const Transform* wall = GetTransform();
  _designedPlaces.reserve(wall->ChildCount());
  for (Transform* child : wall->Children()) _designedPlaces.push_back(child->LocalPosition());
}

GameObject* Map::Cell(int column, int row) const {
  // Without the column check, column 80 of row 0 would yield child 80, which is column 0 of row 1.
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return nullptr;
  Transform* child = GetTransform()->GetChild(column + kColumns * row);
  return child ? child->GetGameObject() : nullptr;
}

GameObject* Map::NearestIntact(glm::vec3 point,
                               const std::function<bool(const glm::vec3&)>& accept) const {
  GameObject* nearest = nullptr;
  float best = 0.0f;
  for (const Ref<GameObject>& ref : blocks) {
    GameObject* block = ref.Get();
    if (!block || !block->ActiveInHierarchy()) continue;
    if (!block::IsIntact(*block)) continue;
    const glm::vec3 p = block->GetTransform()->Position();
    const float dx = p.x - point.x;
    const float dy = p.y - point.y;
    const float d = dx * dx + dy * dy;
    // On equal distance the block registered earlier wins. `accept` is asked only about blocks
    // that would beat the best so far, and a refusal leaves that best unchanged.
    if (nearest && d >= best) continue;
    if (accept && !accept(p)) continue;
    nearest = block;
    best = d;
  }
  return nearest;
}

void Map::RestoreCell(GameObject* block) {
  RememberDesignedPlaces();
  const int index = block->GetTransform()->SiblingIndex();
  if (index >= 0 && index < static_cast<int>(_designedPlaces.size()))
    block->GetTransform()->SetLocalPosition(_designedPlaces[index]);
  // Replaces the empty tag; Processs would otherwise leave this cell out of the wall.
  block::MarkIntact(*block);
  block->SetActive(true);
  HoldStill(block);
}

void Map::StandBlock(GameObject* block) {
  // This also wipes a gem tag, so gems can be placed only after the blocks stand.
  block::MarkIntact(*block);
  block->SetActive(true);
  HoldStill(block);
}

void Map::Processs() {
  RememberDesignedPlaces();
  blocks.clear();
  blocksPoses.clear();
  const Transform* wall = GetTransform();
  for (int i = 0; i < wall->ChildCount(); ++i) {
    GameObject* block = wall->GetChild(i)->GetGameObject();
    // Cells the current picture leaves empty are "Untagged"; every other
    // cell belongs to the wall, whatever the last run did to its block.
    if (block::StateOf(*block) == block::State::Empty) continue;
    Transform* t = block->GetTransform();
    // Starting from the designed place keeps the depth jitter from adding up over generations.
    if (i < static_cast<int>(_designedPlaces.size())) t->SetLocalPosition(_designedPlaces[i]);
    StandBlock(block);
    // About one block in ten is shifted slightly in depth.
    if (Random::Range(0, 10) == 4) {
      glm::vec3 world = t->Position();
      world.z += Random::Range(-0.02f, 0.02f);
      t->SetPosition(world);
    }
    const float s = Random::Range(0.9f, 1.3f);
    t->SetLocalScale(glm::vec3(s));
    t->SetLocalEulerAngles(RandomTilt(13));
    blocks.emplace_back(block);
    blocksPoses.push_back(t->LocalPosition());
  }
  if (Progress* counter = Progress::Instance())
    counter->SetMaxCount(static_cast<int>(blocks.size()));
  if (GemSpawner* gems = GetComponent<GemSpawner>()) gems->SpawnGems(blocks);
  ++generation;
}

void Map::ResetMap() {
  for (size_t i = 0; i < blocks.size(); ++i) {
    GameObject* block = blocks[i].Get();
    // Skipping by index keeps `blocks` and `blocksPoses` paired when a block is gone.
    if (!block) continue;
    Transform* t = block->GetTransform();
    t->SetLocalPosition(blocksPoses[i]);
    StandBlock(block);
    // Only the rotation is drawn anew; scale and depth jitter stay as registered.
    t->SetLocalEulerAngles(RandomTilt(11));
  }
  if (GemSpawner* gems = GetComponent<GemSpawner>()) gems->SpawnGems(blocks);
}

}  // namespace dh
