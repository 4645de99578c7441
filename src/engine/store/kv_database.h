#pragma once
// The SQLite file behind KeyValueStore: checks and prepares the database at
// open, loads every row, and applies batches of changes as one durable
// transaction. Nothing outside src/engine/store sees SQLite.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dh {

// One change to apply: a null Value deletes the key.
struct KvChange {
  std::string_view Key;
  const StoredValue* Value;
};

class KvDatabase {
 public:
  // Opens or creates the database, refusing (with a reason in `error`) a file
  // that is not a database, is damaged, is read-only, was written by a newer
  // schema, is locked by another program beyond a wait, or cannot be read
  // (full disk, I/O error). A refused file is left exactly as it was;
  // `damaged` is set only when SQLite judged its content (not a database, or
  // corrupt), never for the state of the disk or of another program.
  static std::unique_ptr<KvDatabase> Open(const std::string& path, std::string* error,
                                          bool* damaged = nullptr);

  ~KvDatabase();
  KvDatabase(const KvDatabase&) = delete;
  KvDatabase& operator=(const KvDatabase&) = delete;

  // Every readable row. A row whose stored value does not match its type is
  // logged and skipped, and stays in the file untouched.
  bool LoadAll(std::vector<std::pair<std::string, StoredValue>>* rows, std::string* error);

  // Applies `changes` (after deleting every row first when `clearAll`) as one
  // transaction; when this returns true the changes survive a crash.
  bool Apply(bool clearAll, const std::vector<KvChange>& changes, std::string* error);

 private:
  struct Statements;
  explicit KvDatabase(sqlite3* connection);
  bool CheckIntegrity(std::string* error, bool* damaged);
  bool Configure(std::string* error);
  bool CreateSchema(std::string* error);
  bool PrepareStatements(std::string* error);
  bool Execute(const char* sql, std::string* error);
  // The first column of the first row; returns SQLITE_ROW when there is one.
  int QueryFirst(const char* sql, std::string* text, std::string* error);
  bool ApplyInTransaction(bool clearAll, const std::vector<KvChange>& changes, std::string* error);

  sqlite3* _connection;
  std::unique_ptr<Statements> _statements;
};

}  // namespace dh
