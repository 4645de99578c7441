// The block-state helper: a block's state follows its scene tag through
// breaking, retiring and the wall's reset.

#include "kernel/block_state.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Leads one block and its gem child through the helper's state changes and reads the scene tag
// after the steps. The order matters, because each call starts from the tag and the child left by
// the one before.
class BlockStateTest : public test::EngineTest {};

TEST_F(BlockStateTest, ABlocksStateFollowsItsTagThroughBreakingRetiringAndReset) {
  GameObject* block = GameObject::Create("Block");
  GameObject* gem = GameObject::Create(block::kGemChild, block);
  block::MarkIntactGem(*block);
  EXPECT_EQ(block->Tag(), "Gem");
  EXPECT_TRUE(block::IsIntact(*block));
  EXPECT_TRUE(block::HasGem(*block));
  block::MarkBroken(*block);
  EXPECT_EQ(block->Tag(), "GemCollected") << "a gem stays with its block";
  EXPECT_TRUE(block::IsSellable(*block));
  block::Retire(*block);
  EXPECT_FALSE(block::IsSellable(*block));
  EXPECT_TRUE(block::IsBroken(*block)) << "retired blocks keep their tag";
  EXPECT_FALSE(gem->ActiveSelf());
  EXPECT_EQ(gem->Parent(), nullptr) << "back at the root, for the gem pool";
  // The gem has left the block by now, so the block becomes "Finish" and breaks to "Player"
  // instead of "GemCollected".
  block::MarkIntact(*block);
  EXPECT_EQ(block->Tag(), "Finish");
  block::MarkBroken(*block);
  EXPECT_EQ(block->Tag(), "Player");
  block::MarkEmpty(*block);
  EXPECT_EQ(block->Tag(), "Untagged");
  EXPECT_EQ(block::StateOf(*block), block::State::Empty);
  // A tag that belongs to no block state is reported as Other, not as Empty.
  block->SetTag("Booster");
  EXPECT_EQ(block::StateOf(*block), block::State::Other);
}

}  // namespace
}  // namespace dh
