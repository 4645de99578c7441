// WAV clips.
#include "fuzz_target.h"
#include "platform/engine/audio.h"

void FuzzOne(const std::string& input) {
  // A null clip skips Length, which runs on decoded input only.
  if (const dh::AudioClipPtr clip = dh::AudioClip::Decode(input, "fuzz.wav")) clip->Length();
}
