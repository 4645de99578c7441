// Whole-file reads with a limit, and asset names confined to the assets folder.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "support/test_engine.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

// Gives a test a temporary directory with an assets folder inside it and a text file beside that
// folder, and points the assets root there. The tests then read files at and beyond a size limit,
// ask for asset names that climb out of the root, and write more log text than the limit allows.
// The destructor undoes the setup.
class FilesTest : public test::EngineTest {
 protected:
  FilesTest() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "drillhead-files-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    fs::create_directories(directory / "assets" / "data");
    std::ofstream(directory / "assets" / "data" / "table.json") << "{}";
    // This file really exists, so a refused "../secret.txt" is due to the path and not to a
    // missing file.
    std::ofstream(directory / "secret.txt") << "not an asset";
    Assets::SetRoot((directory / "assets").string());
  }
  ~FilesTest() override {
    // The root is moved back first, so it does not name a directory that has been deleted.
    UseShippedAssets();
    fs::remove_all(directory);
  }
  fs::path directory;
};

TEST_F(FilesTest, AFileIsReadUpToItsLimitAndRefusedBeyondIt) {
  const fs::path file = directory / "ten.txt";
  std::ofstream(file) << "0123456789";
  // The limit is inclusive: ten bytes pass at 10 and fail at 9. /dev/zero has no end and reports
  // no useful size, so the limit must also hold while reading.
  const struct {
    std::string path;
    size_t limit;
    const char* reason;  // empty: read
  } cases[] = {
      {file.string(), 10, ""},
      {file.string(), 9, "larger than the 9 bytes"},
      {"/dev/zero", 1 << 20, "larger than the 1 MiB"},
      {directory.string(), 100, "directory"},
      {(directory / "missing").string(), 100, "No such file"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto bytes = ReadWholeFile(c.path, c.limit, error);
    EXPECT_EQ(bytes.has_value(), *c.reason == '\0') << c.path << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
}

TEST_F(FilesTest, AssetNamesThatLeaveTheAssetsFolderAreRefused) {
  const struct {
    const char* name;
    bool inside;
  } cases[] = {
      {"data/table.json", true},
      {"data/../data/table.json", true},
      {"../secret.txt", false},
      {"data/../../secret.txt", false},
      {"../../../../etc/passwd", false},
      {"/etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Cleared for each name, so the count covers this name alone: IsInside and ReadText together
    // give one warning for a refused name.
    warnings.clear();
    EXPECT_EQ(Assets::IsInside(c.name), c.inside) << c.name;
    EXPECT_EQ(Assets::ReadText(c.name).has_value(), c.inside) << c.name;
    ASSERT_EQ(warnings.size(), c.inside ? 0u : 1u) << c.name;
    if (!c.inside) {
      EXPECT_NE(warnings[0].find("leaves the assets folder"), std::string::npos) << warnings[0];
    }
  }
  EXPECT_FALSE(Assets::Exists("../secret.txt"));
}

// Returns the file's bytes unchanged, or an empty string if it can't be opened.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FilesTest, TheLogFileKeepsWithinItsLimitAcrossSessions) {
  const fs::path log = directory / "drillhead.log";
  const size_t limit = 400;
  for (int session = 0; session < 3; ++session) {
    ASSERT_TRUE(Log::OpenFile(log.string(), limit));
    // Forty lines of at least 24 bytes come to well over 400, so the log has to roll over within a
    // single session.
    for (int i = 0; i < 40; ++i)
      Log::Info("session " + std::to_string(session) + " line " + std::to_string(i));
    Log::OpenFile("");
    EXPECT_LE(fs::file_size(log), limit);
    EXPECT_LE(fs::file_size(log.string() + ".1"), limit);
  }
  EXPECT_NE(Contents(log).find("[info] session 2 line 39\n"), std::string::npos)
      << "the latest line is always kept";
  // One older file is kept, so the total stays within twice the limit.
  EXPECT_FALSE(fs::exists(log.string() + ".2"));
}

}  // namespace
}  // namespace dh
