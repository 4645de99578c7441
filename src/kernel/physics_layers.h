#pragma once
// The physics layers of the digging scene, defined once: their numbers, the
// names ray casts and masks use, and who sits on them.

namespace dh::layers {

// The excavator's moving parts (arm and head); they never collide with each other.
inline constexpr int kExcavator = 6;
inline constexpr const char* kExcavatorName = "Excavator";
// Blocks, intact or broken, and everything they land on or fall into.
inline constexpr int kWall = 8;
inline constexpr const char* kWallName = "Wall";
// The plane tap steering casts its rays against; it touches nothing.
inline constexpr int kTapPlane = 9;
inline constexpr const char* kTapPlaneName = "TapPlane";

// Names the three layers for the engine's masks (the scene does this once it builds).
void DefineNames();

}  // namespace dh::layers
