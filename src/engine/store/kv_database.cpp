#include "engine/store/kv_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/engine/log.h"

namespace dh {
namespace {

// Schema, user_version 1:
//
//   CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL,
//                   type INTEGER NOT NULL,   -- 0 int, 1 float, 2 text
//                   value)                   -- INTEGER, REAL or TEXT as written
//
// `value` has no declared type on purpose: a column of REAL affinity stores
// integral reals as integers, which loses the sign of -0.0, and a float must
// come back bit for bit (float -> double is exact, and so is the way back).
// SQLite stores NaN as NULL, so a float row holding NULL reads back as NaN.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

enum TypeCode : int64_t { kIntType = 0, kFloatType = 1, kTextType = 2 };

// Game code calls the store from one frame to the next; never stall a frame
// for long on a lock held by an outside tool reading the file.
constexpr int kBusyTimeoutMilliseconds = 250;
// At open nothing else is waiting: a backup tool or a sqlite3 shell gets a
// while to let go before the game refuses to start.
constexpr int kOpenBusyTimeoutMilliseconds = 2000;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelled out: clang before 17 deduces no aggregate's template arguments.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::string ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

TypeCode TypeCodeOf(const StoredValue& value) {
  return std::visit(Overloaded{[](int32_t) { return kIntType; }, [](float) { return kFloatType; },
                               [](const std::string&) { return kTextType; }},
                    value);
}

int BindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  return std::visit(
      Overloaded{[&](int32_t number) { return sqlite3_bind_int(statement, index, number); },
                 [&](float number) {
                   return sqlite3_bind_double(statement, index, static_cast<double>(number));
                 },
                 [&](const std::string& text) {
                   return sqlite3_bind_text64(statement, index, text.data(), text.size(),
                                              SQLITE_STATIC, SQLITE_UTF8);
                 }},
      value);
}

// The row's value as its type says, or nothing when the stored value does not
// fit that type (the file was edited or damaged outside the game).
std::optional<StoredValue> DecodeValue(sqlite3_stmt* row, int typeColumn, int valueColumn) {
  if (sqlite3_column_type(row, typeColumn) != SQLITE_INTEGER) return std::nullopt;
  const int storage = sqlite3_column_type(row, valueColumn);
  switch (sqlite3_column_int64(row, typeColumn)) {
    case kIntType: {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      const int64_t number = sqlite3_column_int64(row, valueColumn);
      if (number < std::numeric_limits<int32_t>::min() ||
          number > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
      }
      return StoredValue(static_cast<int32_t>(number));
    }
    case kFloatType:
      if (storage == SQLITE_NULL) return StoredValue(std::numeric_limits<float>::quiet_NaN());
      if (storage != SQLITE_FLOAT) return std::nullopt;
      return StoredValue(static_cast<float>(sqlite3_column_double(row, valueColumn)));
    case kTextType:
      if (storage != SQLITE_TEXT) return std::nullopt;
      return StoredValue(ColumnText(row, valueColumn));
    default: return std::nullopt;
  }
}

// Only SQLite's verdict that the file is not a database, or is corrupt, says
// anything about the player's file. A full disk, an I/O error, a lock held by
// another program or a lack of memory are about the moment, the disk or the
// other program: the file may be perfectly healthy.
bool IsVerdictOfDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Why an open failed, in words that say what to do about it. A full disk
// often reaches SQLite as an I/O error on the shared-memory file, so the
// system's own error decides that case.
std::string ExplainOpenFailure(int code, int systemError, const std::string& message) {
  if (systemError == ENOSPC || systemError == EDQUOT) code = SQLITE_FULL;
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return "it is not a readable database (" + message + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program holds a lock on it (" + message + ", waited " +
             std::to_string(kOpenBusyTimeoutMilliseconds / 1000) +
             " s); close the program that has it open and start again";
    case SQLITE_FULL: return "the disk is full (" + message + "); free some space and start again";
    case SQLITE_IOERR: return "the disk could not be read or written (" + message + ")";
    default: return message;
  }
}

// Runs a statement that returns no rows and readies it for its next use.
bool RunOnce(sqlite3* connection, sqlite3_stmt* statement, std::string* error) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  if (!done) *error = sqlite3_errmsg(connection);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

}  // namespace

struct KvDatabase::Statements {
  Statement SelectAll;
  Statement Upsert;
  Statement Delete;
  Statement DeleteAll;
};

KvDatabase::KvDatabase(sqlite3* connection)
    : _connection(connection), _statements(std::make_unique<Statements>()) {}

KvDatabase::~KvDatabase() {
  _statements.reset();
  // The last connection to close checkpoints the write-ahead log into the file.
  sqlite3_close_v2(_connection);
}

std::unique_ptr<KvDatabase> KvDatabase::Open(const std::string& path, std::string* error,
                                             bool* damaged) {
  sqlite3* connection = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &connection,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Owns the connection from here, so it is closed on every failure below.
  std::unique_ptr<KvDatabase> database(new KvDatabase(connection));
  if (result != SQLITE_OK) {
    *error = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
    return nullptr;
  }
  // SQLite silently falls back to read-only when the file is not writable;
  // the game would then lose every write at the next commit.
  if (sqlite3_db_readonly(connection, "main") == 1) {
    *error = "the file is read-only";
    return nullptr;
  }
  if (!database->CheckIntegrity(error, damaged)) return nullptr;
  if (!database->Configure(error) || !database->CreateSchema(error) ||
      !database->PrepareStatements(error)) {
    return nullptr;
  }
  sqlite3_busy_timeout(connection, kBusyTimeoutMilliseconds);
  return database;
}

// Runs before anything that could write: a file that is not a database, or a
// damaged one, must be refused while it is still exactly as the player had it.
bool KvDatabase::CheckIntegrity(std::string* error, bool* damaged) {
  sqlite3_busy_timeout(_connection, kOpenBusyTimeoutMilliseconds);
  std::string verdict;
  if (const int result = QueryFirst("PRAGMA quick_check(1)", &verdict, error);
      result != SQLITE_ROW) {
    const int code = sqlite3_extended_errcode(_connection);
    if (damaged) *damaged = IsVerdictOfDamage(code);
    *error = ExplainOpenFailure(code, sqlite3_system_errno(_connection), *error);
    return false;
  }
  if (verdict != "ok") {
    if (damaged) *damaged = true;
    *error = "the database is damaged (" + verdict + ")";
    return false;
  }
  return true;
}

bool KvDatabase::Configure(std::string* error) {
  // Defensive mode stops SQL from corrupting the file through schema or page
  // edits; an untrusted schema cannot call side-effecting functions.
  sqlite3_db_config(_connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(_connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  std::string journalMode;
  if (QueryFirst("PRAGMA journal_mode = WAL", &journalMode, error) != SQLITE_ROW) return false;
  if (journalMode != "wal") {
    // Some file systems cannot hold a write-ahead log; the rollback journal is
    // slower per commit but just as safe, so carry on with it.
    Log::Warning("KeyValueStore: write-ahead log unavailable, using the " + journalMode +
                 " journal");
  }
  // FULL: a commit has reached the disk when it returns.
  return Execute("PRAGMA synchronous = FULL", error);
}

bool KvDatabase::CreateSchema(std::string* error) {
  std::string versionText;
  if (QueryFirst("PRAGMA user_version", &versionText, error) != SQLITE_ROW) return false;
  int version = 0;
  std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
  if (version > kSchemaVersion) {
    *error = "it was written by a newer version of the game (schema " + versionText + ")";
    return false;
  }
  if (version == kSchemaVersion) return true;
  if (Execute(kCreateSchema, error)) return true;
  if (!sqlite3_get_autocommit(_connection))
    sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool KvDatabase::PrepareStatements(std::string* error) {
  const auto prepare = [&](const char* sql, Statement* statement) {
    sqlite3_stmt* raw = nullptr;
    const int result =
        sqlite3_prepare_v3(_connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    if (result != SQLITE_OK) *error = sqlite3_errmsg(_connection);
    return result == SQLITE_OK;
  };
  return prepare("SELECT key, type, value FROM kv", &_statements->SelectAll) &&
         prepare(
             "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
             &_statements->Upsert) &&
         prepare("DELETE FROM kv WHERE key = ?1", &_statements->Delete) &&
         prepare("DELETE FROM kv", &_statements->DeleteAll);
}

bool KvDatabase::LoadAll(std::vector<std::pair<std::string, StoredValue>>* rows,
                         std::string* error) {
  sqlite3_stmt* select = _statements->SelectAll.get();
  int result;
  while ((result = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = ColumnText(select, 0);
    std::optional<StoredValue> value = DecodeValue(select, 1, 2);
    if (!value) {
      Log::Warning("KeyValueStore: the stored value of \"" + key +
                   "\" does not match its type; ignoring it");
      continue;
    }
    rows->emplace_back(std::move(key), std::move(*value));
  }
  if (result != SQLITE_DONE) *error = sqlite3_errmsg(_connection);
  sqlite3_reset(select);
  return result == SQLITE_DONE;
}

bool KvDatabase::Apply(bool clearAll, const std::vector<KvChange>& changes, std::string* error) {
  if (!Execute("BEGIN IMMEDIATE", error)) return false;
  if (ApplyInTransaction(clearAll, changes, error) && Execute("COMMIT", error)) return true;
  // A failed COMMIT can leave the transaction open; nothing of it may stay.
  if (!sqlite3_get_autocommit(_connection)) {
    sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return false;
}

bool KvDatabase::ApplyInTransaction(bool clearAll, const std::vector<KvChange>& changes,
                                    std::string* error) {
  if (clearAll && !RunOnce(_connection, _statements->DeleteAll.get(), error)) return false;
  for (const KvChange& change : changes) {
    sqlite3_stmt* statement = change.Value ? _statements->Upsert.get() : _statements->Delete.get();
    int bound = sqlite3_bind_text64(statement, 1, change.Key.data(), change.Key.size(),
                                    SQLITE_STATIC, SQLITE_UTF8);
    if (bound == SQLITE_OK && change.Value) {
      bound = sqlite3_bind_int64(statement, 2, TypeCodeOf(*change.Value));
      if (bound == SQLITE_OK) bound = BindValue(statement, 3, *change.Value);
    }
    if (bound != SQLITE_OK) {
      *error = sqlite3_errmsg(_connection);
      sqlite3_clear_bindings(statement);
      return false;
    }
    if (!RunOnce(_connection, statement, error)) return false;
  }
  return true;
}

bool KvDatabase::Execute(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(_connection, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = message ? message : sqlite3_errmsg(_connection);
  sqlite3_free(message);
  return false;
}

int KvDatabase::QueryFirst(const char* sql, std::string* text, std::string* error) {
  sqlite3_stmt* raw = nullptr;
  if (const int prepared = sqlite3_prepare_v2(_connection, sql, -1, &raw, nullptr);
      prepared != SQLITE_OK) {
    *error = sqlite3_errmsg(_connection);
    return prepared;
  }
  Statement statement(raw);
  const int result = sqlite3_step(raw);
  if (result == SQLITE_ROW) {
    *text = ColumnText(raw, 0);
    return result;
  }
  *error = result == SQLITE_DONE ? "no result" : sqlite3_errmsg(_connection);
  return result;
}

}  // namespace dh
