// The sound table (clips are looked up in an empty assets folder).
#include "fuzz_target.h"
#include "platform/engine/audio.h"

void FuzzOne(const std::string& input) { dh::ReadSoundTable(input, "sounds/sounds.json"); }
