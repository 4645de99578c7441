// Opening the player's store in a profile directory.

#include "app/profile.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace dh::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs OpenPlayerStore on real files in a temporary directory and tells two outcomes apart. A file
// that is no database is moved aside under a player.db.unreadable- name and an empty store is
// opened, while a store that is held, locked or on a full disk gives a null result and stays where
// it is. The refusal tests then read the earlier value back to show that the save survived. The
// disk and lock cases need help from the system: a small tmpfs mount and a forked child process.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Gives each test its own directory and gathers the errors logged while it runs. The log callback
// captures `this`, so TearDown has to unsubscribe it before the fixture is destroyed.
class PlayerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "drillhead-profile-XXXXXX").string();
    // mkdtemp writes the chosen name over the XXXXXX in place, so it needs a writable string, and
    // _directory can only be set afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _directory = pattern;
    Log::SetConsoleLevel(LogLevel::Exception);
    _subscription = Log::Subscribe([this](LogLevel level, const std::string& text) {
      if (level >= LogLevel::Error) errors.push_back(text);
    });
  }
  void TearDown() override {
    Log::Unsubscribe(_subscription);
    fs::remove_all(_directory);
  }

  // Files of the profile directory whose names start with `prefix`.
  std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(_directory))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
  }

  fs::path _directory;
  std::vector<std::string> errors;

 private:
  int _subscription = 0;
};

// The text lacks the header a SQLite database starts with, so it cannot be opened as one. Exactly
// one error must be logged, and it must name the file that now holds the old bytes, so that they
// can be found again.
TEST_F(PlayerStoreTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsOnAFreshStore) {
  const std::string garbage = "this was never a database, but it is the player's file";
  std::ofstream(_directory / "player.db", std::ios::binary) << garbage;

  KeyValueStore::OpenResult opened = OpenPlayerStore(_directory.string());
  ASSERT_NE(opened.store, nullptr) << opened.error;
  EXPECT_TRUE(opened.store->Snapshot().empty());

  const auto aside = FilesStartingWith("player.db.unreadable-");
  ASSERT_EQ(aside.size(), 1u);
  const fs::path& kept = aside[0];
  EXPECT_EQ(ReadBytes(kept), garbage);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(kept.filename().string()));
}

TEST_F(PlayerStoreTest, AStoreHeldByAnotherCopyIsRefusedAndNothingIsMoved) {
  KeyValueStore::OpenResult first = OpenPlayerStore(_directory.string());
  ASSERT_NE(first.store, nullptr) << first.error;
  first.store->WriteInt("Level", 3);
  ASSERT_TRUE(first.store->Commit());

  KeyValueStore::OpenResult second = OpenPlayerStore(_directory.string());
  EXPECT_EQ(second.store, nullptr);
  // A held store is refused with this flag unset; the file itself is fine, so it must not be
  // treated like garbage and moved.
  EXPECT_FALSE(second.unreadable);
  EXPECT_TRUE(FilesStartingWith("player.db.unreadable-").empty());
  EXPECT_EQ(first.store->ReadInt("Level", 0), 3);
}

// A small file system of its own (tmpfs), mounted on `directory` for the
// life of the object and filled to the last byte on request.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& directory) : _directory(directory) {
    _mounted = mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=2m") == 0;
    // errno is read straight after the failed mount, before another call can overwrite it.
    if (!_mounted) _why = std::strerror(errno);
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree even while files on it are open, where a plain
    // unmount would fail as busy. The object is local to the test body, so this happens before
    // TearDown removes the directory.
    if (_mounted) umount2(_directory.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return _mounted; }
  const std::string& Why() const { return _why; }

  // Flushing after each block brings a full disk to light at once: the failed flush marks the
  // stream bad, and the next write ends the loop. At most 512 blocks of 4096 bytes fit in 2 MB.
  void Fill() {
    std::ofstream filler(_directory / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) filler.flush();
  }
  void MakeRoom() { fs::remove(_directory / "filler"); }

 private:
  fs::path _directory;
  bool _mounted = false;
  std::string _why;
};

TEST_F(PlayerStoreTest, AFullDiskAtLaunchRefusesToStartAndLeavesTheSaveAsItIs) {
  SmallDisk disk(_directory);
  // Mounting needs privileges that an ordinary user lacks, so the test is skipped there and not
  // failed.
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system: " << disk.Why();
  {
    // The enclosing scope closes this store before the disk is filled; otherwise the next open
    // could be refused because the store is still held.
    KeyValueStore::OpenResult opened = OpenPlayerStore(_directory.string());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    opened.store->WriteFloat("Money", 1234.5f);
    ASSERT_TRUE(opened.store->Commit());
  }
  const std::string saved = ReadBytes(_directory / "player.db");
  disk.Fill();

  KeyValueStore::OpenResult full = OpenPlayerStore(_directory.string());
  EXPECT_EQ(full.store, nullptr);
  EXPECT_FALSE(full.unreadable);
  EXPECT_THAT(full.error, HasSubstr("disk is full"));
  EXPECT_TRUE(FilesStartingWith("player.db.unreadable-").empty());
  EXPECT_EQ(ReadBytes(_directory / "player.db"), saved);

  disk.MakeRoom();
  KeyValueStore::OpenResult later = OpenPlayerStore(_directory.string());
  ASSERT_NE(later.store, nullptr) << later.error;
  EXPECT_EQ(later.store->ReadFloat("Money"), 1234.5f);
}

// Another program (a sqlite3 shell, a backup tool) holding the database in an
// exclusive transaction until `release` is closed; returns its process id
// once the lock is held.
pid_t HoldExclusiveLock(const fs::path& database, int release[2]) {
  int held[2];
  if (pipe(held) != 0 || pipe(release) != 0) return -1;
  const pid_t holder = fork();
  if (holder == 0) {
    close(held[0]);
    // The child has to drop its own copy of the write end, or its read would never see end of file
    // when the parent closes the other copy.
    close(release[1]);
    sqlite3* connection = nullptr;
    sqlite3_open(database.c_str(), &connection);
    const int locked =
        sqlite3_exec(connection,
                     "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                     "CREATE TABLE IF NOT EXISTS other_tool(x); INSERT INTO other_tool VALUES(1);",
                     nullptr, nullptr, nullptr);
    const char answer = locked == SQLITE_OK ? 'y' : 'n';
    [[maybe_unused]] ssize_t written = write(held[1], &answer, 1);
    char none;
    [[maybe_unused]] ssize_t got = read(release[0], &none, 1);  // until the test lets go
    sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    // _exit keeps the child from running the exit handlers inherited from the test process, or
    // from returning into the test itself.
    _exit(0);
  }
  // With the parent's copy closed, a child that dies before answering makes the read return 0,
  // which counts as failure, where it would otherwise block for good.
  close(held[1]);
  close(release[0]);
  char answer = 'n';
  const bool ok = read(held[0], &answer, 1) == 1 && answer == 'y';
  close(held[0]);
  return ok ? holder : -1;
}

TEST_F(PlayerStoreTest, ADatabaseLockedByAnotherProgramIsRefusedAfterAWaitAndNeverMoved) {
  {
    KeyValueStore::OpenResult opened = OpenPlayerStore(_directory.string());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    opened.store->WriteInt("Level", 7);
    ASSERT_TRUE(opened.store->Commit());
  }
  int release[2];
  const pid_t holder = HoldExclusiveLock(_directory / "player.db", release);
  ASSERT_GT(holder, 0) << "the other program could not lock the database";

  KeyValueStore::OpenResult locked = OpenPlayerStore(_directory.string());
  // Closed only after the attempt, so the lock was held throughout. The waitpid that follows makes
  // sure the child has rolled back and closed the database before it is opened again.
  close(release[1]);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(locked.store, nullptr);
  EXPECT_FALSE(locked.unreadable);
  EXPECT_THAT(locked.error, HasSubstr("another program holds a lock"));
  EXPECT_TRUE(FilesStartingWith("player.db.unreadable-").empty());

  KeyValueStore::OpenResult later = OpenPlayerStore(_directory.string());
  ASSERT_NE(later.store, nullptr) << later.error;
  EXPECT_EQ(later.store->ReadInt("Level"), 7);
}

}  // namespace
}  // namespace dh::app
