#pragma once
// Whole-file reads with a size limit that fits the file's kind. A file past
// its limit, or one that never ends (a device such as /dev/zero, a pipe that
// keeps writing), is refused with a clear reason after reading at most one
// byte more than the limit, instead of being read until memory runs out.

#include <cstddef>
#include <optional>
#include <string>

namespace dh {

// The largest file of each kind the game reads.
namespace file_limits {
inline constexpr size_t kDataTable = size_t{4} << 20;  // JSON tables, SDK settings
inline constexpr size_t kScript = size_t{4} << 20;     // scenario scripts
inline constexpr size_t kSound = size_t{64} << 20;     // WAV clips (6 min of 16-bit stereo)
inline constexpr size_t kPicture = size_t{64} << 20;   // PNG and other pictures
}  // namespace file_limits

// The bytes of the file at `path`, or std::nullopt with the reason in `error`
// (missing, a directory, unreadable, larger than `maxBytes`).
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes,
                                         std::string& error);

}  // namespace dh
