#pragma once
// An exclusive advisory lock on a lock file next to the player's database, so
// that two running copies of the game never write the same store.
//
// flock() on a separate "<database>.lock" file rather than SQLite's own
// locking: the kernel drops the lock when the holder dies (even by SIGKILL),
// so a crash never leaves a stale lock behind; the lock is taken before SQLite
// touches the database, so a second copy cannot even replay the write-ahead
// log under the first one; and being on its own file it cannot interfere with
// the POSIX record locks SQLite keeps on the database itself. The lock file is
// left in place on release: deleting it would let two processes lock two
// different files of the same name.

#include <memory>
#include <string>

namespace dh {

class FileLock {
 public:
  // Creates the file when needed and locks it without waiting. On failure
  // returns null and describes why in `error`.
  static std::unique_ptr<FileLock> Acquire(const std::string& path, std::string* error);

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(int fileDescriptor) : _fileDescriptor(fileDescriptor) {}
  int _fileDescriptor;
};

}  // namespace dh
