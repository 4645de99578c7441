#pragma once
// The sound parts of the "GamePlay" scene: the gameplay sounds on
// "GameplaySounds" (machine hum, dig and scratch pools), the interface sounds,
// the ambience, and the haptics and sound settings switcher on "Manager".
// Clips come from the sound table assets/sounds/sounds.json.

namespace dh::content {

void AddSoundParts();

inline constexpr const char* kSoundTable = "sounds/sounds.json";
inline constexpr const char* kGameplaySounds = "GameplaySounds";
inline constexpr const char* kInterfaceSounds = "InterfaceSounds";
inline constexpr const char* kAmbience = "Ambience";

}  // namespace dh::content
