// The player's store under SIGKILL: kills writers at random moments, hundreds
// of times, and checks after every kill that the file is intact, opens as the
// game opens it, and holds every value whose commit had returned.
//
//   store_durability DIRECTORY [--kills N] [--game DRILLHEAD] [--game-kills M] [--seed S]
//
// Two writers are killed, each on its own store in DIRECTORY:
// - the store itself: a child process commits numbered batches through
//   KeyValueStore and reports each batch once its commit has returned. A
//   batch overwrites the same slots and adds one key of its own. After a kill
//   the slots must hold one whole batch, at least the last reported, and
//   every earlier batch's key must be there: the batch in flight is all or
//   nothing, and no committed one is lost.
// - the game (--game): `drillhead --headless --autoplay`, killed while the
//   bot plays and the store commits every second. After a kill the file must
//   pass SQLite's integrity check and the game must open it again without
//   setting it aside; no key it held before may be gone and the count of
//   started runs may never go back.
// Prints the figures; exits 0 when every check held, 1 otherwise.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;
using dh::KeyValueStore;

struct Options {
  fs::path directory;
  int kills = 200;
  std::string game;
  int gameKills = 0;
  unsigned seed = 1;
};

int failures = 0;

void Fail(const std::string& what) {
  ++failures;
  std::fprintf(stderr, "store_durability: FAILED: %s\n", what.c_str());
}

// SQLite's full check of every page and index; "ok" when intact.
std::string IntegrityVerdict(const fs::path& database) {
  sqlite3* connection = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    else
      verdict = sqlite3_errmsg(connection);
    sqlite3_finalize(check);
  }
  sqlite3_close(connection);
  return verdict;
}

// --- The store as the writer ---

// Each batch overwrites the same slots (so the file stays small over
// thousands of kills) and adds one key of its own (so every committed batch
// leaves a trace that must survive).
constexpr int kSlots = 8;
constexpr size_t kTextLength = 500;

std::string SlotKey(int index) { return "slot " + std::to_string(index); }
float SlotValue(int batch, int index) { return static_cast<float>(batch) + index / 8.0f; }
std::string SlotText(int batch) {
  return std::string(kTextLength, static_cast<char>('a' + batch % 26));
}
std::string BatchKey(int batch) { return "batch " + std::to_string(batch); }

// In the child: batch after batch, each reported once its commit returned.
[[noreturn]] void WriteBatches(const fs::path& database, int reports, int firstBatch) {
  KeyValueStore::OpenResult opened = KeyValueStore::Open(database.string());
  if (!opened.store) _exit(2);
  for (int batch = firstBatch;; ++batch) {
    for (int i = 0; i < kSlots; ++i) opened.store->WriteFloat(SlotKey(i), SlotValue(batch, i));
    opened.store->WriteString("slot text", SlotText(batch));
    opened.store->WriteInt(BatchKey(batch), batch);
    opened.store->WriteInt("last batch", batch);
    if (!opened.store->Commit()) _exit(3);
    if (write(reports, &batch, sizeof batch) != sizeof batch) _exit(4);
  }
}

std::optional<int> NextReport(int reports, int timeoutMilliseconds) {
  pollfd wait = {reports, POLLIN, 0};
  int batch = 0;
  if (poll(&wait, 1, timeoutMilliseconds) != 1) return std::nullopt;
  if (read(reports, &batch, sizeof batch) != sizeof batch) return std::nullopt;
  return batch;
}

// The last batch at least as far as `reported`, whole in every slot; every
// batch before it still there; nothing of the one after it.
bool HoldsBatches(const KeyValueStore& store, int reported, int* lastBatch) {
  *lastBatch = store.ReadInt("last batch", -1);
  if (*lastBatch < reported) {
    Fail("batch " + std::to_string(reported) + " was committed but the store ends at " +
         std::to_string(*lastBatch));
    return false;
  }
  if (*lastBatch < 0) return true;
  for (int i = 0; i < kSlots; ++i)
    if (store.ReadFloat(SlotKey(i), -1.0f) != SlotValue(*lastBatch, i)) {
      Fail(SlotKey(i) + " does not hold batch " + std::to_string(*lastBatch) +
           ": a commit was applied in part");
      return false;
    }
  if (store.ReadString("slot text") != SlotText(*lastBatch)) {
    Fail("the slot text does not hold batch " + std::to_string(*lastBatch));
    return false;
  }
  for (int batch = 0; batch <= *lastBatch; ++batch)
    if (store.ReadInt(BatchKey(batch), -1) != batch) {
      Fail("committed batch " + std::to_string(batch) + " is lost");
      return false;
    }
  if (store.Contains(BatchKey(*lastBatch + 1))) {
    Fail("half of batch " + std::to_string(*lastBatch + 1) + " is in the store");
    return false;
  }
  return true;
}

void KillTheStore(const Options& options, std::mt19937& random) {
  const fs::path database = options.directory / "store" / "player.db";
  fs::create_directories(database.parent_path());
  std::uniform_int_distribution<int> reportsBeforeKill(1, 40);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 3000);
  int nextBatch = 0;
  int kills = 0;
  for (; kills < options.kills && failures == 0; ++kills) {
    int reports[2];
    if (pipe(reports) != 0) return Fail("no pipe");
    const pid_t writer = fork();
    if (writer == 0) {
      close(reports[0]);
      WriteBatches(database, reports[1], nextBatch);
    }
    close(reports[1]);
    int reported = nextBatch - 1;
    for (int n = reportsBeforeKill(random); n > 0; --n) {
      const std::optional<int> batch = NextReport(reports[0], 10000);
      if (!batch) break;
      reported = *batch;
    }
    // Waking on a report would kill right after a commit; the pause lets the
    // kill land anywhere in the next one.
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
    kill(writer, SIGKILL);
    int status = 0;
    waitpid(writer, &status, 0);
    while (const std::optional<int> batch = NextReport(reports[0], 0)) reported = *batch;
    close(reports[0]);
    if (!WIFSIGNALED(status))
      return Fail("the writer stopped by itself, status " + std::to_string(status));

    if (const std::string verdict = IntegrityVerdict(database); verdict != "ok")
      return Fail("after kill " + std::to_string(kills + 1) + " the file is damaged: " + verdict);
    KeyValueStore::OpenResult reopened = KeyValueStore::Open(database.string());
    if (!reopened.store) return Fail("the store does not open after a kill: " + reopened.error);
    int lastBatch = -1;
    if (!HoldsBatches(*reopened.store, reported, &lastBatch)) return;
    nextBatch = lastBatch + 1;
  }
  std::printf("store writer: %d kills, %d batches committed (%d values each), every one intact\n",
              kills, nextBatch, kSlots + 3);
  std::fflush(stdout);
}

// --- The game as the writer ---

pid_t StartGame(const Options& options, const fs::path& profile, unsigned seed) {
  const pid_t game = fork();
  if (game != 0) return game;
  const int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, STDOUT_FILENO);
  dup2(quiet, STDERR_FILENO);
  const std::string seedText = std::to_string(seed);
  execl(options.game.c_str(), options.game.c_str(), "--headless", "--autoplay", "--runs", "100000",
        "--profile", profile.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

bool SetAside(const fs::path& profile) {
  for (const auto& entry : fs::directory_iterator(profile))
    if (entry.path().filename().string().rfind("player.db.unreadable", 0) == 0) return true;
  return false;
}

void KillTheGame(const Options& options, std::mt19937& random) {
  const fs::path profile = options.directory / "game";
  fs::create_directories(profile);
  const fs::path database = profile / "player.db";
  // From the first frames (the store opens, the first keys are written) into
  // several runs of the bot.
  std::uniform_int_distribution<int> playMilliseconds(100, 4000);
  std::set<std::string> keys;
  int startedRuns = 0;
  int kills = 0;
  for (; kills < options.gameKills && failures == 0; ++kills) {
    const pid_t game = StartGame(options, profile, options.seed + static_cast<unsigned>(kills));
    std::this_thread::sleep_for(std::chrono::milliseconds(playMilliseconds(random)));
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    if (!WIFSIGNALED(status))
      return Fail("the game stopped by itself, status " + std::to_string(WEXITSTATUS(status)));
    if (!fs::exists(database)) continue;  // killed before the store was made

    if (const std::string verdict = IntegrityVerdict(database); verdict != "ok")
      return Fail("after game kill " + std::to_string(kills + 1) +
                  " the file is damaged: " + verdict);
    if (SetAside(profile)) return Fail("the game set the store aside after a kill");
    KeyValueStore::OpenResult reopened = KeyValueStore::Open(database.string());
    if (!reopened.store) return Fail("the store does not open after a kill: " + reopened.error);
    for (const std::string& key : keys)
      if (!reopened.store->Contains(key)) return Fail("the key \"" + key + "\" was lost");
    const int runs = reopened.store->ReadInt("StartTimeCount", 0);
    if (runs < startedRuns)
      return Fail("the count of started runs went back from " + std::to_string(startedRuns) +
                  " to " + std::to_string(runs));
    startedRuns = runs;
    for (const auto& [key, value] : reopened.store->Snapshot()) keys.insert(key);
  }
  std::printf("game: %d kills, %d runs started, %zu keys kept, the store intact after each\n",
              kills, startedRuns, keys.size());
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--kills" && value) {
      options.kills = std::atoi(argv[++i]);
    } else if (arg == "--game" && value) {
      options.game = argv[++i];
    } else if (arg == "--game-kills" && value) {
      options.gameKills = std::atoi(argv[++i]);
    } else if (arg == "--seed" && value) {
      options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (options.directory.empty() && arg.rfind("--", 0) != 0) {
      options.directory = arg;
    } else {
      return std::nullopt;
    }
  }
  if (options.directory.empty() || (options.gameKills > 0 && options.game.empty()))
    return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: store_durability DIRECTORY [--kills N] [--game DRILLHEAD --game-kills M] "
                 "[--seed S]\n");
    return 2;
  }
  dh::Log::SetConsoleLevel(dh::LogLevel::Exception);
  fs::remove_all(options->directory);
  std::mt19937 random(options->seed);
  const auto start = std::chrono::steady_clock::now();
  KillTheStore(*options, random);
  if (failures == 0 && options->gameKills > 0) KillTheGame(*options, random);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("store_durability: %s in %.0f s\n", failures == 0 ? "every check held" : "FAILED",
              seconds);
  return failures == 0 ? 0 : 1;
}
