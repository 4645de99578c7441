#include "platform/engine/key_value_store.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/store/file_lock.h"
#include "engine/store/kv_database.h"
#include "platform/engine/log.h"

namespace dh {
namespace {

KeyValueStore* gCurrentStore = nullptr;

template <typename T>
constexpr const char* kTypeName = "";
template <>
constexpr const char* kTypeName<int32_t> = "int";
template <>
constexpr const char* kTypeName<float> = "float";
template <>
constexpr const char* kTypeName<std::string> = "text";

const char* TypeNameOf(const StoredValue& value) {
  return std::visit([](const auto& held) { return kTypeName<std::decay_t<decltype(held)>>; },
                    value);
}

}  // namespace

// Every value lives in `Values` from the moment it is written; `DirtyKeys`
// names the keys whose row must be written (or deleted, when the key is no
// longer in `Values`) by the next commit.
struct KeyValueStore::Impl {
  // Declared first so it is released last, after the database is closed.
  std::unique_ptr<FileLock> Lock;
  std::unique_ptr<KvDatabase> Database;  // null for a store in memory only
  std::map<std::string, StoredValue, std::less<>> Values;
  std::set<std::string, std::less<>> DirtyKeys;
  bool ClearAll = false;
  // Real time at which a pending write was first seen by CommitIfDue.
  std::optional<double> PendingSince;
  Event<> Committed;

  template <typename T>
  T Read(const std::string& key, T defaultValue) const {
    const auto found = Values.find(key);
    if (found == Values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    Log::Warning("KeyValueStore: \"" + key + "\" holds " + TypeNameOf(found->second) +
                 ", read as " + kTypeName<T> + "; using the default");
    return defaultValue;
  }

  void Write(const std::string& key, StoredValue value) {
    Values.insert_or_assign(key, std::move(value));
    DirtyKeys.insert(key);
  }

  std::vector<KvChange> PendingChanges() const {
    std::vector<KvChange> changes;
    changes.reserve(DirtyKeys.size());
    for (const std::string& key : DirtyKeys) {
      const auto found = Values.find(key);
      changes.push_back({key, found == Values.end() ? nullptr : &found->second});
    }
    return changes;
  }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

KeyValueStore::~KeyValueStore() {
  if (gCurrentStore == this) gCurrentStore = nullptr;
  // An orderly shutdown keeps every write, even one the platform did not flush.
  Commit();
}

KeyValueStore::OpenResult KeyValueStore::Open(const std::string& databasePath) {
  const auto failure = [&](const std::string& reason) {
    return OpenResult{nullptr, "Cannot open the player store \"" + databasePath + "\": " + reason};
  };
  const auto refused = [&](const std::string& reason) {
    return failure(reason + "; the file was left as it is");
  };
  if (databasePath.empty()) return failure("no path given");

  auto impl = std::make_unique<Impl>();
  std::string error;
  impl->Lock = FileLock::Acquire(databasePath + ".lock", &error);
  if (!impl->Lock) return failure(error);
  bool damaged = false;
  impl->Database = KvDatabase::Open(databasePath, &error, &damaged);
  if (!impl->Database) {
    OpenResult result = refused(error);
    result.unreadable = damaged;
    return result;
  }

  std::vector<std::pair<std::string, StoredValue>> rows;
  if (!impl->Database->LoadAll(&rows, &error)) return refused("reading it failed (" + error + ")");
  for (auto& [key, value] : rows) impl->Values.insert_or_assign(std::move(key), std::move(value));
  return OpenResult{std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl))), ""};
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<Impl>()));
}

int32_t KeyValueStore::ReadInt(const std::string& key, int32_t defaultValue) const {
  return _impl->Read<int32_t>(key, defaultValue);
}

float KeyValueStore::ReadFloat(const std::string& key, float defaultValue) const {
  return _impl->Read<float>(key, defaultValue);
}

std::string KeyValueStore::ReadString(const std::string& key,
                                      const std::string& defaultValue) const {
  return _impl->Read<std::string>(key, defaultValue);
}

bool KeyValueStore::Contains(const std::string& key) const { return _impl->Values.count(key) > 0; }

void KeyValueStore::WriteInt(const std::string& key, int32_t value) { _impl->Write(key, value); }

void KeyValueStore::WriteFloat(const std::string& key, float value) { _impl->Write(key, value); }

void KeyValueStore::WriteString(const std::string& key, const std::string& value) {
  _impl->Write(key, value);
}

void KeyValueStore::Remove(const std::string& key) {
  if (_impl->Values.erase(key) > 0) _impl->DirtyKeys.insert(key);
}

void KeyValueStore::RemoveAll() {
  _impl->Values.clear();
  _impl->DirtyKeys.clear();
  _impl->ClearAll = true;
}

bool KeyValueStore::Commit() {
  if (!HasPendingWrites()) return true;
  if (_impl->Database) {
    std::string error;
    if (!_impl->Database->Apply(_impl->ClearAll, _impl->PendingChanges(), &error)) {
      // The writes stay in memory and pending; the next commit tries again.
      Log::Error("KeyValueStore: commit failed, " + std::to_string(_impl->DirtyKeys.size()) +
                 " changed keys stay pending: " + error);
      return false;
    }
  }
  _impl->DirtyKeys.clear();
  _impl->ClearAll = false;
  _impl->PendingSince.reset();
  if (_impl->Database) _impl->Committed.Raise();
  return true;
}

Connection KeyValueStore::OnCommitted(std::function<void()> handler) {
  return _impl->Committed.Connect(std::move(handler));
}

bool KeyValueStore::HasPendingWrites() const {
  return !_impl->DirtyKeys.empty() || _impl->ClearAll;
}

// A write is timed from the first call that sees it pending, so a write made
// during a frame is committed at most `maxDelaySeconds` plus one frame later.
// After a failed commit the delay starts again, so a full disk is retried
// once per delay and not every frame.
void KeyValueStore::CommitIfDue(double realTimeSeconds, double maxDelaySeconds) {
  if (!HasPendingWrites()) return;
  if (!_impl->PendingSince) _impl->PendingSince = realTimeSeconds;
  if (realTimeSeconds - *_impl->PendingSince < maxDelaySeconds) return;
  if (!Commit()) _impl->PendingSince = realTimeSeconds;
}

std::vector<std::pair<std::string, StoredValue>> KeyValueStore::Snapshot() const {
  return {_impl->Values.begin(), _impl->Values.end()};
}

// --- Static entry ---

namespace {

// A write with no store installed is a start-up ordering bug: say so, once per
// call, and drop the write.
KeyValueStore* StoreForWrite(const char* operation, const std::string& key) {
  if (!gCurrentStore) {
    Log::Error(std::string("KeyValueStore: ") + operation + "(\"" + key +
               "\") ignored, no store is installed");
  }
  return gCurrentStore;
}

}  // namespace

void KeyValueStore::Install(KeyValueStore* store) { gCurrentStore = store; }

KeyValueStore* KeyValueStore::Current() { return gCurrentStore; }

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) {
  return gCurrentStore ? gCurrentStore->ReadInt(key, defaultValue) : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) {
  return gCurrentStore ? gCurrentStore->ReadFloat(key, defaultValue) : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key) { return GetString(key, ""); }

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
  return gCurrentStore ? gCurrentStore->ReadString(key, defaultValue) : defaultValue;
}

bool KeyValueStore::HasKey(const std::string& key) {
  return gCurrentStore && gCurrentStore->Contains(key);
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
  if (KeyValueStore* store = StoreForWrite("SetInt", key)) store->WriteInt(key, value);
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  if (KeyValueStore* store = StoreForWrite("SetFloat", key)) store->WriteFloat(key, value);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  if (KeyValueStore* store = StoreForWrite("SetString", key)) store->WriteString(key, value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
  if (KeyValueStore* store = StoreForWrite("DeleteKey", key)) store->Remove(key);
}

void KeyValueStore::Flush() {
  if (gCurrentStore) gCurrentStore->Commit();
}

}  // namespace dh
