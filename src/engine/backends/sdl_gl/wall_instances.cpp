/*
 * Keeps the visible blocks packed without gaps and records which slots need uploading. Rebuild and
 * Apply feed Place and Remove, which keep _slotOf and _blockAt inverse to each other;
 * TakeDirtyRuns then hands over the written slots and clears the list.
 */
#include "wall_instances.h"

#include <algorithm>

namespace dh::sdl_gl {

void PackedInstances::Rebuild(const std::vector<BlockInstance>& all) {
  _packed.clear();
  _blockAt.clear();
  _dirty.clear();
  _slotOf.assign(all.size(), -1);
  for (uint32_t block = 0; block < all.size(); ++block)
    if (all[block].visible >= 0.5f) Place(block, all[block]);
}

void PackedInstances::Apply(std::span<const uint32_t> changed,
                            const std::vector<BlockInstance>& all) {
  // A changed block count makes the slot table unusable, so the whole list is packed again.
  if (_slotOf.size() != all.size()) {
    Rebuild(all);
    return;
  }
  for (uint32_t block : changed) {
    if (block >= all.size()) continue;
    if (all[block].visible >= 0.5f)
      Place(block, all[block]);
    else
      Remove(block);
  }
}

void PackedInstances::Place(uint32_t block, const BlockInstance& instance) {
  int32_t& slot = _slotOf[block];
  if (slot < 0) {
    slot = static_cast<int32_t>(_packed.size());
    _packed.push_back(instance);
    _blockAt.push_back(block);
  } else {
    _packed[static_cast<size_t>(slot)] = instance;
  }
  _dirty.push_back(static_cast<uint32_t>(slot));
}

// With blocks 4, 7, 9 in slots 0 to 2, removing 4 copies 9 into slot 0 and leaves 9, 7. Removing
// the last slot copies nothing and marks nothing dirty; only the count shrinks.
void PackedInstances::Remove(uint32_t block) {
  const int32_t slot = _slotOf[block];
  if (slot < 0) return;
  _slotOf[block] = -1;
  const auto last = static_cast<int32_t>(_packed.size()) - 1;
  if (slot != last) {
    // The last slot's block moves into the hole.
    const uint32_t moved = _blockAt[static_cast<size_t>(last)];
    _packed[static_cast<size_t>(slot)] = _packed[static_cast<size_t>(last)];
    _blockAt[static_cast<size_t>(slot)] = moved;
    _slotOf[moved] = slot;
    _dirty.push_back(static_cast<uint32_t>(slot));
  }
  _packed.pop_back();
  _blockAt.pop_back();
}

std::vector<std::pair<uint32_t, uint32_t>> PackedInstances::TakeDirtyRuns() {
  // Sorting lets neighbours merge: slots 5, 2, 3, 3 become the runs [2, 4) and [5, 6).
  std::sort(_dirty.begin(), _dirty.end());
  _dirty.erase(std::unique(_dirty.begin(), _dirty.end()), _dirty.end());
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  for (uint32_t slot : _dirty) {
    if (slot >= _packed.size()) continue;  // removed again since
    if (!runs.empty() && runs.back().second == slot)
      ++runs.back().second;
    else
      runs.emplace_back(slot, slot + 1);
  }
  _dirty.clear();
  return runs;
}

}  // namespace dh::sdl_gl
