#pragma once
// The scene tags that say what a wall block is; the drill head, the sell
// point, missiles and the wall itself test these exact texts.

namespace dh::tags {

inline constexpr const char* kIntact = "Finish";           // intact block
inline constexpr const char* kIntactGem = "Gem";           // intact block carrying a gem
inline constexpr const char* kBroken = "Player";           // broken block, falling loose
inline constexpr const char* kBrokenGem = "GemCollected";  // broken block carrying a gem
inline constexpr const char* kEmpty = "Untagged";          // cell the picture leaves empty
inline constexpr const char* kBooster = "Booster";         // booster pick-up

}  // namespace dh::tags
