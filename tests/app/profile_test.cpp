// Opening the player's store in a profile directory.

#include "app/profile.h"

#include <stdlib.h>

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

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class PlayerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "drillhead-profile-XXXXXX").string();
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
  EXPECT_FALSE(second.unreadable);
  EXPECT_TRUE(FilesStartingWith("player.db.unreadable-").empty());
  EXPECT_EQ(first.store->ReadInt("Level", 0), 3);
}

}  // namespace
}  // namespace dh::app
