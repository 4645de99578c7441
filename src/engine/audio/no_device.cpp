// Builds without a sound library: every run is silent.

#include "audio/audio_system.h"

namespace dh::detail {
std::unique_ptr<AudioBackend> OpenOpenAL() { return nullptr; }
}  // namespace dh::detail
