#pragma once
// The heaviest play the game has, as the benchmarks and the measured frame
// runs set it up: the full wall dug with the power boost held.

namespace dh::app {

// On the player's store, before the game starts: the last level, whose
// picture fills all 6,400 cells, and the longest arm the shop sells, which
// reaches every one of them.
void SetUpFullWall();

// At a run's start: a 600-unit tank (180 s at full steering) and the power
// boost held for the whole run, so every block the head touches breaks.
void BoostRun();

}  // namespace dh::app
