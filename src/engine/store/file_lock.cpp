#include "engine/store/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dh {
namespace {

int LockWithoutWaiting(int fileDescriptor) {
  int result;
  do {
    result = flock(fileDescriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result;
}

// The holder writes its process id into the lock file; a copy that finds the
// file locked names that process in its message. For diagnosis only.
void WriteHolderId(int fileDescriptor) {
  const std::string id = std::to_string(getpid()) + "\n";
  if (ftruncate(fileDescriptor, 0) == 0) {
    [[maybe_unused]] ssize_t written = pwrite(fileDescriptor, id.data(), id.size(), 0);
  }
}

std::string ReadHolderId(int fileDescriptor) {
  char text[32] = {};
  ssize_t length = pread(fileDescriptor, text, sizeof(text) - 1, 0);
  std::string id(text, length > 0 ? static_cast<size_t>(length) : 0);
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return id;
}

}  // namespace

std::unique_ptr<FileLock> FileLock::Acquire(const std::string& path, std::string* error) {
  // O_CLOEXEC: a child process started by the game must not inherit the lock.
  int fileDescriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fileDescriptor < 0) {
    *error = "cannot open the lock file \"" + path + "\": " + std::strerror(errno);
    return nullptr;
  }
  if (LockWithoutWaiting(fileDescriptor) != 0) {
    const int lockError = errno;
    if (lockError == EWOULDBLOCK) {
      const std::string holder = ReadHolderId(fileDescriptor);
      *error = "the database is in use by another running copy of the game (lock file \"" + path +
               "\"" + (holder.empty() ? "" : ", process " + holder) + ")";
    } else {
      *error = "cannot lock \"" + path + "\": " + std::strerror(lockError);
    }
    close(fileDescriptor);
    return nullptr;
  }
  WriteHolderId(fileDescriptor);
  return std::unique_ptr<FileLock>(new FileLock(fileDescriptor));
}

// Closing the descriptor releases the lock.
FileLock::~FileLock() { close(_fileDescriptor); }

}  // namespace dh
