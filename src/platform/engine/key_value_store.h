#pragma once
// The player's persistent key-value store: 32-bit int, 32-bit float and text
// values by text key. Game code uses the static calls, which reach the store
// the application opened; everything runs on the main thread.
//
// Writes are visible to every reader at once. Flush() makes every pending
// write durable as one transaction; the platform also flushes within a second
// of a write, when the app loses focus or is paused, and on quit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/event.h"

namespace dh {

// One stored value with the type it was written with.
using StoredValue = std::variant<int32_t, float, std::string>;

class KeyValueStore {
 public:
  // Opens (or creates) the database file and loads every value. Fails with a
  // message when the file cannot be opened, is held by another running copy
  // (an exclusive lock on "<databasePath>.lock"), or is corrupt; it never
  // resets the player's data.
  struct OpenResult {
    std::unique_ptr<KeyValueStore> store;
    std::string error;  // empty on success
    // The file was refused for its content: not a database, or damaged
    // (not for being locked, read-only, unreachable or of a newer schema).
    bool unreadable = false;
  };
  static OpenResult Open(const std::string& databasePath);
  // A store kept in memory only (tests, tools).
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  // Commits pending writes and, when installed, uninstalls the store.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Typed reads. A key written with another type reads as the default and
  // logs a warning. ReadString without a default gives the empty text.
  // A write replaces the key's value and type.
  int32_t ReadInt(const std::string& key, int32_t defaultValue = 0) const;
  float ReadFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string ReadString(const std::string& key, const std::string& defaultValue = "") const;
  bool Contains(const std::string& key) const;

  void WriteInt(const std::string& key, int32_t value);
  void WriteFloat(const std::string& key, float value);
  void WriteString(const std::string& key, const std::string& value);
  void Remove(const std::string& key);
  void RemoveAll();

  // Commits every pending write durably; returns false (and logs) on failure.
  bool Commit();
  // Calls `handler` after each commit that wrote to the database file, for
  // a platform whose file system is not durable by itself (the browser's
  // lives in memory until copied to IndexedDB). The connection detaches it.
  [[nodiscard]] Connection OnCommitted(std::function<void()> handler);
  bool HasPendingWrites() const;
  // Called by the platform every frame: commits when the oldest pending write
  // is at least `maxDelaySeconds` old, measured on the given real-time clock.
  void CommitIfDue(double realTimeSeconds, double maxDelaySeconds = 1.0);

  // Every key with its typed value, sorted by key (for dumps and tests).
  std::vector<std::pair<std::string, StoredValue>> Snapshot() const;

  // --- The game's static entry, over the store the application installed. ---
  // With no store installed, reads give the default and writes log an error
  // and are dropped.
  static void Install(KeyValueStore* store);  // nullptr uninstalls
  static KeyValueStore* Current();

  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static bool HasKey(const std::string& key);
  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void Flush();

 private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace dh
