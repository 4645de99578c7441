#pragma once
// The wall's instance data as the GPU draws it: only the visible blocks,
// packed at the front of the buffer, so the one instanced draw covers just
// them. A level's picture leaves most of the 6,400 cells empty, and every
// instance costs vertex work even when its block is hidden.
//
// Packing keeps partial uploads: a block that changes rewrites its own slot;
// one that disappears takes the last slot's block into its place (two slots
// written); one that appears is added at the end. Slot order is not block
// order, which is fine for the opaque wall.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/engine/rendering.h"

namespace dh::sdl_gl {

class PackedInstances {
 public:
  // Packs the visible blocks of `all` afresh (every slot dirty).
  void Rebuild(const std::vector<BlockInstance>& all);
  // Follows the blocks listed in `changed` (indices into `all`).
  void Apply(std::span<const uint32_t> changed, const std::vector<BlockInstance>& all);

  const std::vector<BlockInstance>& Packed() const { return _packed; }
  int Count() const { return static_cast<int>(_packed.size()); }
  // The block in a slot (for checks).
  uint32_t BlockAt(int slot) const { return _blockAt[static_cast<size_t>(slot)]; }

  // The runs of slots [first, end) written since the last call, ascending.
  std::vector<std::pair<uint32_t, uint32_t>> TakeDirtyRuns();

 private:
  void Place(uint32_t block, const BlockInstance& instance);
  void Remove(uint32_t block);

  std::vector<BlockInstance> _packed;
  std::vector<int32_t> _slotOf;    // per block: its slot, -1 when hidden
  std::vector<uint32_t> _blockAt;  // per slot: its block
  std::vector<uint32_t> _dirty;    // slots written (may repeat)
};

}  // namespace dh::sdl_gl
