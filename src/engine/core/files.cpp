#include "platform/engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dh {
namespace {

std::string SizeText(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes,
                                         std::string& error) {
  Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(file.fd, &info) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "it is a directory, not a file";
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    error = "it is larger than the " + SizeText(maxBytes) + " such a file may have";
    return std::nullopt;
  };
  // A regular file says its size up front; anything else is read up to one
  // byte past the limit, which tells a file that fits from one that does not.
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > maxBytes)
    return tooLarge();
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size));
  char chunk[64 * 1024];
  while (true) {
    const ssize_t got = read(file.fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<size_t>(got) > maxBytes) return tooLarge();
    bytes.append(chunk, static_cast<size_t>(got));
  }
  return bytes;
}

RotatingFile::~RotatingFile() { Close(); }

bool RotatingFile::Open(const std::string& path, size_t maxBytes) {
  Close();
  _path = path;
  _maxBytes = maxBytes;
  _file = std::fopen(path.c_str(), "a");
  if (!_file) return false;
  struct stat info {};
  _size = fstat(fileno(_file), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
  return true;
}

void RotatingFile::Close() {
  if (_file) std::fclose(_file);
  _file = nullptr;
}

bool RotatingFile::WriteLine(std::string_view line) {
  if (!_file) return false;
  if (_size > 0 && _size + line.size() + 1 > _maxBytes) Rotate();
  if (!_file) return false;
  const bool written = std::fwrite(line.data(), 1, line.size(), _file) == line.size() &&
                       std::fputc('\n', _file) != EOF && std::fflush(_file) == 0;
  _size += line.size() + 1;
  return written;
}

// When the rename fails (a read-only directory) the file is begun afresh in
// place, which still keeps it within the limit.
void RotatingFile::Rotate() {
  std::fclose(_file);
  const bool moved = std::rename(_path.c_str(), (_path + ".1").c_str()) == 0;
  _file = std::fopen(_path.c_str(), moved ? "a" : "w");
  _size = 0;
}

}  // namespace dh
