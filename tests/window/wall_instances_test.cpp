// The wall's packed instances: exactly the visible blocks, each slot holding
// its block's current data, however blocks appear, move and disappear; and
// only the slots that changed are reported for upload.

#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "backends/sdl_gl/wall_instances.h"

namespace dh::sdl_gl {
namespace {

BlockInstance Block(float x, bool visible) {
  BlockInstance instance;
  instance.transform[3] = glm::vec4(x, 0.0f, 0.0f, 1.0f);
  instance.visible = visible ? 1.0f : 0.0f;
  return instance;
}

// Every visible block in exactly one slot, with its own data.
void ExpectMirrors(const PackedInstances& packed, const std::vector<BlockInstance>& all) {
  std::set<uint32_t> seen;
  for (int slot = 0; slot < packed.Count(); ++slot) {
    const uint32_t block = packed.BlockAt(slot);
    ASSERT_LT(block, all.size());
    EXPECT_TRUE(seen.insert(block).second) << "block " << block << " packed twice";
    EXPECT_EQ(packed.Packed()[slot].transform, all[block].transform) << "slot " << slot;
  }
  size_t visible = 0;
  for (const BlockInstance& b : all) visible += b.visible >= 0.5f;
  EXPECT_EQ(seen.size(), visible);
}

TEST(PackedInstancesTest, HoldsExactlyTheVisibleBlocksThroughRandomChanges) {
  std::vector<BlockInstance> all;
  for (int i = 0; i < 200; ++i) all.push_back(Block(static_cast<float>(i), i % 3 != 0));
  PackedInstances packed;
  packed.Rebuild(all);
  ExpectMirrors(packed, all);

  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint32_t> changed;
    for (int k = 0; k < 5; ++k) {
      const uint32_t block = random() % all.size();
      all[block] = Block(static_cast<float>(random() % 1000), random() % 2 == 0);
      changed.push_back(block);
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    packed.Apply(changed, all);
    ExpectMirrors(packed, all);
    if (HasFailure()) return;
  }
}

TEST(PackedInstancesTest, ReportsOnlyTheSlotsWritten) {
  std::vector<BlockInstance> all;
  for (int i = 0; i < 10; ++i) all.push_back(Block(static_cast<float>(i), true));
  PackedInstances packed;
  packed.Rebuild(all);
  EXPECT_EQ(packed.TakeDirtyRuns(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 10}}));

  all[4] = Block(40.0f, true);  // moved in place
  all[2] = Block(2.0f, false);  // hidden: the last block takes its slot
  const std::vector<uint32_t> changed{2, 4};
  packed.Apply(changed, all);
  EXPECT_EQ(packed.Count(), 9);
  EXPECT_EQ(packed.BlockAt(2), 9u);
  EXPECT_EQ(packed.TakeDirtyRuns(), (std::vector<std::pair<uint32_t, uint32_t>>{{2, 3}, {4, 5}}));
  EXPECT_TRUE(packed.TakeDirtyRuns().empty());
}

}  // namespace
}  // namespace dh::sdl_gl
