#pragma once
// Whole-file reads with a size limit that fits the file's kind. A file past
// its limit, or one that never ends (a device such as /dev/zero, a pipe that
// keeps writing), is refused with a clear reason after reading at most one
// byte more than the limit, instead of being read until memory runs out.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

// The largest file of each kind the game reads.
namespace file_limits {
inline constexpr size_t kDataTable = size_t{4} << 20;  // JSON tables, SDK settings
inline constexpr size_t kScript = size_t{4} << 20;     // scenario scripts
// Recorded sessions: an hour of dragging a finger is some 20 MiB.
inline constexpr size_t kRecording = size_t{256} << 20;
inline constexpr size_t kSound = size_t{64} << 20;    // WAV clips (6 min of 16-bit stereo)
inline constexpr size_t kPicture = size_t{64} << 20;  // PNG and other pictures
}  // namespace file_limits

// The bytes of the file at `path`, or std::nullopt with the reason in `error`
// (missing, a directory, unreadable, larger than `maxBytes`).
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes,
                                         std::string& error);

// A file written line by line (the log, the event files), each line flushed
// as it is written so that a crash loses nothing before it. Once a line would
// take it past `maxBytes` it is renamed "<path>.1" (replacing the older one)
// and begun afresh: what the game writes over many sessions never takes more
// than twice the limit.
class RotatingFile {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{1} << 20;

  RotatingFile() = default;
  ~RotatingFile();
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;

  // Appends to the file at `path` (creating it); false when it cannot be opened.
  bool Open(const std::string& path, size_t maxBytes = kDefaultMaxBytes);
  void Close();
  bool IsOpen() const { return _file != nullptr; }
  // Writes `line` and a line break; false when the write failed.
  bool WriteLine(std::string_view line);

 private:
  void Rotate();

  std::FILE* _file = nullptr;
  std::string _path;
  size_t _maxBytes = kDefaultMaxBytes;
  size_t _size = 0;
};

}  // namespace dh
