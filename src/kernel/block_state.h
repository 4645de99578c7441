#pragma once
// What a wall block is, told by its scene tag: the drill head, the wall, the
// sell point, the playfield's net and the bot ask here instead of testing tag
// texts. The tags themselves are the scene's: "Finish" (intact), "Gem"
// (intact, carrying a gem), "Player" (broken), "GemCollected" (broken,
// carrying a gem), "Untagged" (a cell the level picture leaves empty).
//
//   intact  -- Break -->  broken (sellable while shown)  -- Retire -->  hidden
//      ^                                                                  |
//      +------------------------ StandIntact (the wall's reset) ----------+

namespace dh {

class GameObject;

namespace block {

// The tag texts, for the few places that name a tag itself (content, tests).
inline constexpr const char* kIntactTag = "Finish";
inline constexpr const char* kIntactGemTag = "Gem";
inline constexpr const char* kBrokenTag = "Player";
inline constexpr const char* kBrokenGemTag = "GemCollected";
inline constexpr const char* kEmptyTag = "Untagged";
// The name of a gem copy inside its block.
inline constexpr const char* kGemChild = "Gem(Clone)";

enum class State { Empty, Intact, Broken, Other };

State StateOf(const GameObject& block);
bool IsIntact(const GameObject& block);
bool IsBroken(const GameObject& block);
// A broken block still in play: shown, so the sell point can sell it.
bool IsSellable(const GameObject& block);
// The block carries a gem (intact or broken).
bool HasGem(const GameObject& block);

// How far a broken block stands in front of the wall's plane (towards the
// camera): clear of the standing blocks' depth, within the floor's and the
// pit's (1 deep). A standing block reaches up to 0.165 out of the plane
// (scaled 1.3, tilted 13 degrees about each axis, set 0.02 out of it) and a
// broken one keeps its tilt, 0.145 either side of its centre: at 0.25 the
// largest of them caught on each other, and broken blocks piled up in the
// holes the head digs instead of falling to the floor.
inline constexpr float kBrokenDepth = -0.33f;

// Intact becomes broken, in front of the wall's plane; a gem stays with it.
void MarkBroken(GameObject& block);
// Back in the wall, intact and without a gem (the wall's reset and regeneration).
void MarkIntact(GameObject& block);
// An intact block that now carries a gem.
void MarkIntactGem(GameObject& block);
// A cell the picture leaves empty.
void MarkEmpty(GameObject& block);
// Takes a broken block out of play: hidden, its gem (if any) hidden and back
// at the scene root, where the gem pool finds it. It keeps its tag and stays
// registered with the wall, which stands it back after the run.
void Retire(GameObject& block);

}  // namespace block
}  // namespace dh
