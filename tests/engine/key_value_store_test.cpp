/*
 * Exercises a persistent key-value store that holds ints, floats and texts: what it writes must
 * come back with value and type unchanged after reopening, after refused opens and after the
 * writing process is killed. Tests that need a file open one database path inside a temporary
 * directory made for that test, while log lines gathered by a subscription show which warnings and
 * errors the store raised. Written values are compared with a snapshot of the store, floats by
 * their bits. The last test forks writers that report each commit through a pipe, kills them at
 * random moments and checks the file they leave behind.
 */
#include "platform/engine/key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include "platform/engine/log.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Floats compare by bit pattern, so -0.0 and NaN must come back exactly.
bool SameValue(const StoredValue& a, const StoredValue& b) {
  // The held type counts as part of the value: an int 1 and a float 1.0 differ even though the
  // numbers are equal.
  if (a.index() != b.index()) return false;
  if (const float* number = std::get_if<float>(&a)) {
    // Plain == would fail for NaN, which never equals itself, and would accept 0.0 where -0.0 was
    // written.
    return std::bit_cast<uint32_t>(*number) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// Makes failure messages only. Numbers go through std::to_string, which prints floats with six
// decimals, so two tiny floats can look the same in a message and still differ in their bits.
std::string Describe(const StoredValue& value) {
  return std::visit(
      [](const auto& held) {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::string>) {
          return "text \"" + held + "\"";
        } else {
          return std::to_string(held);
        }
      },
      value);
}

// Binary mode and stream buffer iterators keep every byte, including whitespace and NULs. A file
// that can't be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The temporary stream is closed at the end of the statement, so the bytes have left its buffer
// before the caller opens the file again.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test its own directory and log record. TearDown runs after the locals of the test
// body are gone, so stores held there are already destroyed when the directory is deleted.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place with a unique suffix, so it needs a writable
    // buffer, and the same string then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "drillhead-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _directory = pattern;
    Log::SetConsoleLevel(LogLevel::Exception);
    // The callback keeps a pointer to this fixture, so the subscription must end before the
    // fixture is destroyed; TearDown sees to that.
    _subscription = Log::Subscribe([this](LogLevel level, const std::string& text) {
      _logLines.push_back({level, text});
    });
  }

  void TearDown() override {
    Log::Unsubscribe(_subscription);
    // The installed store is shared by the whole process. Clearing it lets the next test start
    // with none, which the test of the static calls without a store checks first.
    KeyValueStore::Install(nullptr);
    fs::remove_all(_directory);
  }

  std::string DatabasePath() const { return (_directory / "player.db").string(); }

  // Returns null when opening fails: the EXPECT checks record the failure but don't stop the test,
  // and ASSERT can't be used in a function that returns a value. Callers therefore check the
  // pointer before using it.
  std::unique_ptr<KeyValueStore> OpenStore() {
    KeyValueStore::OpenResult opened = KeyValueStore::Open(DatabasePath());
    EXPECT_NE(opened.store, nullptr) << opened.error;
    EXPECT_THAT(opened.error, IsEmpty());
    return std::move(opened.store);
  }

  std::vector<std::string> LinesAt(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& [lineLevel, text] : _logLines) {
      if (lineLevel == level) lines.push_back(text);
    }
    return lines;
  }

  fs::path _directory;
  std::vector<std::pair<LogLevel, std::string>> _logLines;
  int _subscription = 0;
};

// Takes the expected entries by value so it can sort them, then compares them pairwise with the
// snapshot. The size check comes first because the loop indexes both lists, and its ASSERT leaves
// only this helper, not the calling test.
void ExpectSnapshot(const KeyValueStore& store,
                    std::vector<std::pair<std::string, StoredValue>> expected) {
  // The snapshot is expected in ascending key order by byte value, so "" comes first and "Level"
  // comes before "level".
  std::sort(expected.begin(), expected.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto snapshot = store.Snapshot();
  ASSERT_EQ(snapshot.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(snapshot[i].first, expected[i].first);
    EXPECT_TRUE(SameValue(snapshot[i].second, expected[i].second))
        << "\"" << expected[i].first << "\": got " << Describe(snapshot[i].second) << ", wrote "
        << Describe(expected[i].second);
  }
}

TEST_F(KeyValueStoreTest, ValuesAndTypesSurviveReopen) {
  // The keys probe case sensitivity, SQL quoting, non-ASCII text and the empty key; the values
  // probe the limits of each type and a NUL inside a text.
  const std::vector<std::pair<std::string, StoredValue>> written = {
      {"Level", std::numeric_limits<int32_t>::max()},
      {"level", std::numeric_limits<int32_t>::min()},
      {"Gems", -1},
      {"Money", 0.1f},
      {"negative zero", -0.0f},
      {"smallest float", std::numeric_limits<float>::denorm_min()},
      {"largest float", std::numeric_limits<float>::max()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"Equiped_Skin", std::string("Default")},
      {"Unlocked_Item", std::string()},
      {"text with nul", std::string("a\0b", 3)},
      {"HongbaoStarter.HongbaoData", std::string("{\"红包\": \"ключ\"}")},
      {"x'); DROP TABLE kv; --", std::string("O'Brien \"quoted\"")},
      {"", std::string("empty key")},
  };
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const auto& entry : written) {
      const std::string& key = entry.first;
      // Picks the write call from the type held in the entry, so the table alone decides how each
      // value is stored.
      std::visit(
          [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            // In a generic lambda, if constexpr discards the calls that don't match T; with a
            // plain if, passing a string to WriteInt would fail to compile.
            if constexpr (std::is_same_v<T, int32_t>) store->WriteInt(key, held);
            if constexpr (std::is_same_v<T, float>) store->WriteFloat(key, held);
            if constexpr (std::is_same_v<T, std::string>) store->WriteString(key, held);
          },
          entry.second);
    }
    EXPECT_TRUE(store->HasPendingWrites());
    ASSERT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingWrites());
  }
  auto reopened = OpenStore();
  ASSERT_TRUE(reopened);
  ExpectSnapshot(*reopened, written);
  EXPECT_EQ(reopened->ReadFloat("Money"), 0.1f);
  EXPECT_EQ(reopened->ReadInt("Level"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(reopened->ReadString("text with nul"), std::string("a\0b", 3));
  // Reading with the type that was stored must stay silent; only a mismatch warns.
  EXPECT_THAT(LinesAt(LogLevel::Warning), IsEmpty());
}

// Runs three sessions on one file, each starting from what the previous one left, so the blocks
// matter: a store has to be destroyed before the next open can succeed.
TEST_F(KeyValueStoreTest, ReplacementsRemovalsAndUnflushedWritesSurviveReopen) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->WriteInt("Money", 5);
    store->WriteInt("gone", 1);
    store->WriteString("kept", "yes");
    ASSERT_TRUE(store->Commit());
    store->WriteFloat("Money", 2.5f);  // a write with another type replaces the type
    store->Remove("gone");
    // No commit: destroying the store commits what is pending.
  }
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // The literals choose the stored type: 2.5f expects a float, so this also proves that the int
    // 5 written earlier left no trace of its type.
    ExpectSnapshot(*store, {{"Money", 2.5f}, {"kept", std::string("yes")}});
    // The removal and the write after it share one commit, and their order must be kept: applied
    // the other way round, "First" would be lost too.
    store->RemoveAll();
    store->WriteInt("First", 1);
    ASSERT_TRUE(store->Commit());
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  ExpectSnapshot(*store, {{"First", 1}});
}

TEST_F(KeyValueStoreTest, ReadingAsAnotherTypeGivesTheDefaultAndWarns) {
  struct Case {
    std::function<void(KeyValueStore&)> write;
    std::function<bool(const KeyValueStore&)> readGivesDefault;
    const char* storedType;
    const char* readType;
  };
  // Where a case passes a default, it differs from the stored number, such as 7 against 3.5, so a
  // silent conversion can't pass for the default.
  const std::vector<Case> cases = {
      {[](KeyValueStore& s) { s.WriteFloat("Money", 3.5f); },
       [](const KeyValueStore& s) { return s.ReadInt("Money", 7) == 7; }, "float", "int"},
      {[](KeyValueStore& s) { s.WriteInt("Money", 3); },
       [](const KeyValueStore& s) { return s.ReadFloat("Money", 0.5f) == 0.5f; }, "int", "float"},
      {[](KeyValueStore& s) { s.WriteString("Money", "3"); },
       [](const KeyValueStore& s) { return s.ReadInt("Money") == 0; }, "text", "int"},
      {[](KeyValueStore& s) { s.WriteInt("Money", 3); },
       [](const KeyValueStore& s) { return s.ReadString("Money").empty(); }, "int", "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.storedType) + " read as " + c.readType);
    auto store = KeyValueStore::OpenInMemory();
    c.write(*store);
    // Taken before the mismatched read, to show afterwards that the read neither converted nor
    // removed the stored value.
    const auto stored = store->Snapshot();
    _logLines.clear();
    EXPECT_TRUE(c.readGivesDefault(*store));
    EXPECT_THAT(
        LinesAt(LogLevel::Warning),
        ElementsAre(AllOf(HasSubstr("\"Money\""), HasSubstr(c.storedType), HasSubstr(c.readType))));
    ASSERT_EQ(store->Snapshot().size(), 1u);
    EXPECT_TRUE(SameValue(store->Snapshot()[0].second, stored[0].second));
  }
}

TEST_F(KeyValueStoreTest, SecondOpenOfAHeldDatabaseFails) {
  auto first = OpenStore();
  ASSERT_TRUE(first);
  // Left uncommitted on purpose: the reset below must both commit this value and release the file,
  // as the last check reads 3 from the reopened store.
  first->WriteInt("Level", 3);

  KeyValueStore::OpenResult second = KeyValueStore::Open(DatabasePath());
  EXPECT_EQ(second.store, nullptr);
  EXPECT_THAT(second.error, AllOf(HasSubstr(DatabasePath()), HasSubstr("another running copy")));

  first.reset();
  auto afterRelease = OpenStore();
  ASSERT_TRUE(afterRelease);
  EXPECT_EQ(afterRelease->ReadInt("Level"), 3);
}

TEST_F(KeyValueStoreTest, DamagedFileIsRefusedAndLeftUntouched) {
  // A fixed seed gives the same sequence of bytes on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  const auto randomBytes = [&](size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
  };
  const auto damagedStore = [&] {
    {
      auto store = OpenStore();
      // 200 texts of 60 bytes, 12000 bytes in all, make the file grow past the third page, which
      // is damaged next.
      for (int i = 0; i < 200; ++i) store->WriteString("key " + std::to_string(i), randomBytes(60));
    }
    // Page 3 is the root of the key index, which loading the rows never reads:
    // only a check of the whole file finds this damage.
    std::string bytes = ReadBytes(DatabasePath());
    // SQLite numbers pages from 1, so with pages of 4096 bytes page 3 starts at offset 8192. The
    // 64 bytes overwritten there include the page's header.
    const size_t indexRootPage = 2 * 4096;
    EXPECT_GT(bytes.size(), indexRootPage + 64);
    for (size_t i = indexRootPage; i < indexRootPage + 64 && i < bytes.size(); ++i)
      bytes[i] = '\xA5';
    return bytes;
  };
  // Both garbage files are 8192 bytes long; the second begins with the 16-byte SQLite signature,
  // its closing NUL included, so it gets past a check of the signature alone.
  const std::vector<std::pair<const char*, std::function<std::string()>>> cases = {
      {"random bytes", [&] { return randomBytes(8192); }},
      {"database header, then garbage",
       [&] { return std::string("SQLite format 3\0", 16) + randomBytes(8176); }},
      {"store with a damaged page", damagedStore},
  };
  for (const auto& [name, makeBytes] : cases) {
    SCOPED_TRACE(name);
    // Removes the previous case's file first, because the last case opens a real store at this
    // path and would be refused on leftover garbage.
    fs::remove(DatabasePath());
    const std::string bytes = makeBytes();
    WriteBytes(DatabasePath(), bytes);

    KeyValueStore::OpenResult opened = KeyValueStore::Open(DatabasePath());
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_THAT(opened.error, HasSubstr(DatabasePath()));
    // A refused open must not repair, truncate or recreate the file: its content has to match byte
    // for byte.
    EXPECT_EQ(ReadBytes(DatabasePath()), bytes);
  }
}

TEST_F(KeyValueStoreTest, UnreachableLocationFailsWithAMessage) {
  const std::string path = (_directory / "missing" / "player.db").string();
  KeyValueStore::OpenResult opened = KeyValueStore::Open(path);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_THAT(opened.error, HasSubstr(path));
  // Opening must not create the missing parent directory as a side effect.
  EXPECT_FALSE(fs::exists(_directory / "missing"));
}

// Time is passed in by the caller, so no waiting is needed. With the default delay, the write
// first seen at 10.0 is still pending at 10.99 and is committed at 11.0, an age of 1.0.
TEST_F(KeyValueStoreTest, CommitIfDueWaitsForTheOldestWriteToAge) {
  auto store = KeyValueStore::OpenInMemory();
  store->CommitIfDue(10.0);
  store->WriteInt("Level", 1);
  store->CommitIfDue(10.0);
  store->WriteInt("Oil", 1);  // a later write does not restart the delay
  store->CommitIfDue(10.5);
  store->CommitIfDue(10.99);
  EXPECT_TRUE(store->HasPendingWrites());
  store->CommitIfDue(11.0);
  EXPECT_FALSE(store->HasPendingWrites());

  store->WriteInt("Level", 2);
  // The age counts from this first call after the write, not from the previous commit: measured
  // from 11.0 the write would be overdue at 50.4, yet it must stay pending until 50.5.
  store->CommitIfDue(50.0);
  store->CommitIfDue(50.4, 0.5);
  EXPECT_TRUE(store->HasPendingWrites());
  store->CommitIfDue(50.5, 0.5);
  EXPECT_FALSE(store->HasPendingWrites());
}

// Without an installed store, reads return the caller's default without an error, while the three
// setters and the delete log one error each, naming the key. Flush adds none, hence exactly four
// lines.
TEST_F(KeyValueStoreTest, StaticEntryWithoutAStoreGivesDefaultsAndLogsWrites) {
  EXPECT_EQ(KeyValueStore::Current(), nullptr);
  EXPECT_EQ(KeyValueStore::GetInt("Sound", 1), 1);
  EXPECT_EQ(KeyValueStore::GetFloat("Money", 2.5f), 2.5f);
  EXPECT_EQ(KeyValueStore::GetString("Equiped_Skin", "Default"), "Default");
  EXPECT_EQ(KeyValueStore::GetString("Unlocked_Item"), "");
  EXPECT_FALSE(KeyValueStore::HasKey("First"));
  KeyValueStore::SetInt("Level", 1);
  KeyValueStore::SetFloat("Money", 1.0f);
  KeyValueStore::SetString("Equiped_Skin", "Gold");
  KeyValueStore::DeleteKey("First");
  KeyValueStore::Flush();
  const auto errors = LinesAt(LogLevel::Error);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_THAT(errors[0], HasSubstr("\"Level\""));
  EXPECT_THAT(errors[3], HasSubstr("\"First\""));
}

TEST_F(KeyValueStoreTest, StaticEntryReachesTheInstalledStore) {
  auto store = OpenStore();
  ASSERT_TRUE(store);
  // Installing passes a plain pointer and the test keeps ownership, which is why it can destroy
  // the store while it is still installed.
  KeyValueStore::Install(store.get());
  KeyValueStore::SetInt("Level", 4);
  KeyValueStore::SetFloat("Money", 12.25f);
  KeyValueStore::SetString("Equiped_Skin", "Gold");
  KeyValueStore::SetInt("First", 1);
  KeyValueStore::DeleteKey("First");
  EXPECT_EQ(store->ReadInt("Level"), 4);
  EXPECT_EQ(KeyValueStore::GetFloat("Money"), 12.25f);
  EXPECT_EQ(KeyValueStore::GetString("Equiped_Skin"), "Gold");
  EXPECT_FALSE(KeyValueStore::HasKey("First"));
  KeyValueStore::Flush();
  EXPECT_FALSE(store->HasPendingWrites());

  store.reset();  // a destroyed store uninstalls itself
  EXPECT_EQ(KeyValueStore::Current(), nullptr);
  EXPECT_THAT(LinesAt(LogLevel::Error), IsEmpty());
}

// --- A writer killed in the middle of its stream of commits ---

constexpr int kFloatsPerBatch = 4;

// The key follows from the batch and index alone, such as "batch 3 value 1", so the parent can
// rebuild each key the child wrote without sharing memory.
std::string BatchKey(int32_t batch, int index) {
  return "batch " + std::to_string(batch) + " value " + std::to_string(index);
}

// Parent and child compute the same float from the same inputs, so the parent can demand exact
// equality. Batch 3, index 1 gives about 0.633.
float BatchValue(int32_t batch, int index) {
  return static_cast<float>(batch) * 0.1f + static_cast<float>(index) / 3.0f;
}

// Runs in the forked child: commits batch after batch and reports each batch
// through the pipe once its commit has returned, until it is killed.
[[noreturn]] void RunWriter(const std::string& path, int reportPipe, int32_t firstBatch) {
  KeyValueStore::OpenResult opened = KeyValueStore::Open(path);
  // _exit skips the exit handlers and buffered output copied from the test process by fork. The
  // codes 2, 3 and 4 tell a failed open, commit and report apart in the parent's message.
  if (!opened.store) _exit(2);
  for (int32_t batch = firstBatch;; ++batch) {
    for (int i = 0; i < kFloatsPerBatch; ++i) {
      opened.store->WriteFloat(BatchKey(batch, i), BatchValue(batch, i));
    }
    opened.store->WriteString("text " + std::to_string(batch), std::string(300, 'a' + batch % 26));
    // Written in the same commit as the batch it names, so after a kill it tells which batch was
    // the last to arrive whole.
    opened.store->WriteInt("last batch", batch);
    if (!opened.store->Commit()) _exit(3);
    // Must stay after Commit: a report is the promise that the batch is stored, and the parent
    // fails the test if a reported batch is lost.
    if (write(reportPipe, &batch, sizeof batch) != sizeof batch) _exit(4);
  }
}

// The next report from the writer, or nothing when it stopped or stalled.
std::optional<int32_t> ReadReport(int reportPipe, int timeoutMilliseconds) {
  pollfd wait = {reportPipe, POLLIN, 0};
  int32_t batch;
  // A timeout gives 0 and an error gives -1. If the writer has closed its end, poll still returns
  // 1, but the read below then gets 0 bytes and ends in nullopt too.
  if (poll(&wait, 1, timeoutMilliseconds) != 1) return std::nullopt;
  if (read(reportPipe, &batch, sizeof batch) != sizeof batch) return std::nullopt;
  return batch;
}

TEST_F(KeyValueStoreTest, KilledWriterLosesNoFlushedValue) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> pauseBeforeKill(0, 2000);
  int32_t nextBatch = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int reportPipe[2];
    ASSERT_EQ(pipe(reportPipe), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(reportPipe[0]);
      // Never returns, which keeps the child from running on into the parent's part of the test.
      RunWriter(DatabasePath(), reportPipe[1], nextBatch);
    }
    // While the parent held a write end itself, the pipe would never report its end, and a writer
    // that died early would cost the full ten-second timeout.
    close(reportPipe[1]);

    int32_t lastFlushed = -1;
    const int killAfter = 10 + 5 * round;
    for (int reports = 0; reports < killAfter; ++reports) {
      const std::optional<int32_t> batch = ReadReport(reportPipe[0], 10000);
      if (!batch) break;
      lastFlushed = *batch;
      // The first report proves that the child has the store open, so an open from this second
      // process must be refused.
      if (reports == 0) {
        KeyValueStore::OpenResult meanwhile = KeyValueStore::Open(DatabasePath());
        EXPECT_EQ(meanwhile.store, nullptr);
        EXPECT_THAT(meanwhile.error, HasSubstr("another running copy"));
      }
    }
    // Waking on a report would kill the writer right after it; a random pause
    // lets the kill land anywhere in a commit.
    std::this_thread::sleep_for(std::chrono::microseconds(pauseBeforeKill(random)));
    kill(writer, SIGKILL);
    int status = 0;
    // The writer must be gone before the store is reopened, since until then it may still hold the
    // database.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    // Reports still in the pipe were sent after their commit had returned.
    while (const std::optional<int32_t> batch = ReadReport(reportPipe[0], 0)) lastFlushed = *batch;
    close(reportPipe[0]);
    // Each writer starts at nextBatch, so this holds only if at least one report arrived in this
    // round; otherwise the checks below would prove little.
    ASSERT_GE(lastFlushed, nextBatch);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    const int32_t lastCommitted = store->ReadInt("last batch", -1);
    // May be greater: if batch 15 was committed but the kill came before its report, the last
    // report is 14 and the file holds 15.
    EXPECT_GE(lastCommitted, lastFlushed);
    // Starts at 0 rather than at this round's first batch, so later kills are also shown not to
    // harm older data.
    for (int32_t batch = 0; batch <= lastCommitted; ++batch) {
      for (int i = 0; i < kFloatsPerBatch; ++i) {
        // Checked before the value because batch 0, index 0 is 0.0, which a default for a missing
        // key could equal.
        ASSERT_TRUE(store->Contains(BatchKey(batch, i))) << BatchKey(batch, i);
        ASSERT_EQ(store->ReadFloat(BatchKey(batch, i)), BatchValue(batch, i));
      }
      ASSERT_EQ(store->ReadString("text " + std::to_string(batch)).size(), 300u);
    }
    // The batch being written at the kill is all or nothing: nothing of it.
    EXPECT_FALSE(store->Contains(BatchKey(lastCommitted + 1, 0)));
    EXPECT_FALSE(store->Contains("text " + std::to_string(lastCommitted + 1)));
    // Continues after the last batch found in the file, not the last one reported, so the next
    // writer adds new keys instead of rewriting stored ones.
    nextBatch = lastCommitted + 1;
  }
}

}  // namespace
}  // namespace dh
