#pragma once
// What every fuzz target shares. A target defines FuzzOne, which must accept
// any bytes without crashing, hanging or reading out of bounds; libFuzzer
// (tools/fuzz.sh) or the regression driver (ctest) calls it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/assets.h"
#include "platform/engine/log.h"

namespace dh::fuzz {

// Quiet, and with no assets to find: a name in the input never reaches a
// real file, so every run costs the same and reads nothing of the machine.
inline void QuietSetUp() {
  Log::SetConsoleLevel(LogLevel::Exception);
  Assets::SetRoot("/nonexistent/drillhead-fuzz-assets");
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace dh::fuzz

// Defined once per target.
void FuzzOne(const std::string& input);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dh::fuzz::QuietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzOne(dh::fuzz::Text(data, size));
  return 0;
}
