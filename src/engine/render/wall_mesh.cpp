/*
 * Keeps one drawing record per wall block and reports which records changed since the last look.
 * SetBlocks comes first, as it sizes the two parallel lists and resets the texture coordinates;
 * SetTextureCoordinates then checks its input against that block count. Sync compares each block
 * with what was last recorded and refreshes those that differ.
 */
#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering.h"

namespace dh {

void WallMesh::SetBlocks(const std::vector<GameObject*>& blocks) {
  _tracked.assign(blocks.size(), Tracked{});
  for (size_t i = 0; i < blocks.size(); ++i) _tracked[i].block = blocks[i];
  _instances.assign(blocks.size(), BlockInstance{});
  _allDirty = true;
}

GameObject* WallMesh::Block(int index) const {
  return index >= 0 && index < BlockCount() ? _tracked[index].block.Get() : nullptr;
}

// Takes one entry per block or kVerticesPerBlock per block. Any other count is refused before
// anything is written, so the earlier coordinates stay.
bool WallMesh::SetTextureCoordinates(const std::vector<glm::vec2>& uvs) {
  const size_t blocks = _tracked.size();
  size_t stride = 0;
  if (uvs.size() == blocks) stride = 1;
  if (uvs.size() == blocks * kVerticesPerBlock) stride = kVerticesPerBlock;
  if (stride == 0 || blocks == 0) {
    Log::Error("Wall texture coordinates refused: " + std::to_string(uvs.size()) + " entries for " +
               std::to_string(blocks) + " blocks (one or " + std::to_string(kVerticesPerBlock) +
               " per block expected)");
    return false;
  }
  int disagreeing = 0;
  for (size_t i = 0; i < blocks; ++i) {
    const auto first = uvs.begin() + static_cast<std::ptrdiff_t>(i * stride);
    _instances[i].uv = *first;
    // The comparison is exact, so even a rounding difference within a block counts towards the
    // warning.
    if (!std::all_of(first, first + static_cast<std::ptrdiff_t>(stride),
                     [&](const glm::vec2& uv) { return uv == *first; }))
      ++disagreeing;
  }
  if (disagreeing > 0)
    Log::Warning("Wall texture coordinates: " + std::to_string(disagreeing) +
                 " blocks have differing vertex coordinates; each shows its first");
  _allDirty = true;
  return true;
}

glm::vec2 WallMesh::TextureCoordinate(int block) const {
  return block >= 0 && block < BlockCount() ? _instances[block].uv : glm::vec2(0.0f);
}

// For a block that is gone, the visible flag is cleared and the last transform stays in the
// record.
void WallMesh::Refresh(uint32_t index, GameObject* block) {
  Tracked& tracked = _tracked[index];
  BlockInstance& instance = _instances[index];
  tracked.visible = block && block->ActiveInHierarchy();
  instance.visible = tracked.visible ? 1.0f : 0.0f;
  if (block) {
    tracked.version = block->GetTransform()->Version();
    instance.transform = block->GetTransform()->LocalToWorld();
  }
}

// Returns the indices of refreshed records. If block 1 of three moved, the result is {1}, and the
// next call returns nothing unless something changes again. The span looks into _changed, which
// the next Sync overwrites, so use it before then.
std::span<const uint32_t> WallMesh::Sync() {
  _changed.clear();
  // Saved before the flag is cleared below, so it still tells whether this pass took in the whole
  // wall.
  _lastSyncFull = _allDirty;
  for (uint32_t i = 0; i < _tracked.size(); ++i) {
    Tracked& tracked = _tracked[i];
    GameObject* block = tracked.block.Get();
    const bool changed =
        _allDirty || (block ? block->GetTransform()->Version() != tracked.version ||
                                  block->ActiveInHierarchy() != tracked.visible
                            : tracked.visible);  // destroyed: hidden once
    if (!changed) continue;
    Refresh(i, block);
    _changed.push_back(i);
  }
  // Cleared after the loop, because each block's test reads it.
  _allDirty = false;
  return _changed;
}

}  // namespace dh
