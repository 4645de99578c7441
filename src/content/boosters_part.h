#pragma once
// The boosters' parts of the "GamePlay" scene: the pickup template with its
// five rewards, the search for places to put pickups, the missile launcher
// with its missile and explosion templates, the boards beyond the floor's
// far stop, the treadmill on the floor, the bonus effect, and on "Manager" the
// reward scoring; the booster button's controller and the bonus-level
// manager come from the game flow's screen file and get the launcher and
// the skins here. Models are built here from the engine's shapes.

namespace dh::content {

void AddBoosterParts();

// Template and object names, for tests and scripts.
inline constexpr const char* kPickupTemplate = "BoosterPickup";
inline constexpr const char* kMissileTemplate = "Missile";
inline constexpr const char* kExplosionTemplate = "Explosion";
inline constexpr const char* kLauncher = "MissileLauncher";
inline constexpr const char* kTreadmill = "Treadmill";
inline constexpr const char* kBoards = "Boards";
inline constexpr const char* kBonusFx = "BonusFX";
inline constexpr const char* kBoosterSpawn = "BoosterSpawn";
// On the run's screen; the bonus offer's buttons are under paths::kBonusOffer.
inline constexpr const char* kBoostButton = "GameCanvas/Game/BoostButton";
inline constexpr const char* kBonusAccept = "GameCanvas/BonusLevelRv/Go";
inline constexpr const char* kBonusDecline = "GameCanvas/BonusLevelRv/NoThanks";

}  // namespace dh::content
