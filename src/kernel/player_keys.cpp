/*
 * Reads and writes typed values in the key-value store under fixed or composed names. Number keys
 * apply their range when read, and Add builds on Get and Set, so it starts from a value already in
 * range. The key objects hold only name, default and limits; the values stay in the store.
 */
#include "kernel/player_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <type_traits>
#include <utility>

#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"

namespace dh::keys {
namespace {

// One warning per key and stored value: a damaged value read every frame
// would otherwise fill the log.
void WarnOnce(const std::string& key, const std::string& stored, const std::string& used) {
  static std::set<std::pair<std::string, std::string>> warned;
  // The insertion fails for a pair already seen; a different bad value under the same key warns
  // again.
  if (!warned.emplace(key, stored).second) return;
  Log::Warning("Stored \"" + key + "\" = " + stored + " is outside what a profile holds; read as " +
               used);
}

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

template <class T>
std::string NumberText(T value) {
  if constexpr (std::is_integral_v<T>)
    return std::to_string(value);
  else
    return FloatText(value);
}

}  // namespace

// --- Numbers ---

template <class T>
T NumberKey<T>::Get() const {
  T stored;
  if constexpr (std::is_integral_v<T>)
    stored = KeyValueStore::GetInt(_name, _default);
  else
    stored = KeyValueStore::GetFloat(_name, _default);
  bool notANumber = false;  // a float NaN has no order to clamp by
  if constexpr (!std::is_integral_v<T>) notANumber = std::isnan(stored);
  // A stored money balance of 2e9 reads as 1e9 and is warned about. NaN must be caught first, as
  // clamping would let it through.
  const T used = notANumber ? _default : std::clamp(stored, _min, _max);
  if (notANumber || used != stored) WarnOnce(_name, NumberText(stored), NumberText(used));
  return used;
}

template <class T>
void NumberKey<T>::Set(T value) const {
  // The value is stored as given; the range is applied when Get reads it.
  if constexpr (std::is_integral_v<T>)
    KeyValueStore::SetInt(_name, value);
  else
    KeyValueStore::SetFloat(_name, value);
}

template <class T>
void NumberKey<T>::Add(std::conditional_t<std::is_integral_v<T>, int64_t, T> delta) const {
  if constexpr (std::is_integral_v<T>) {
    // With a maximum of 1000000000, adding 5 to 999999999 stores 1000000000.
    Set(static_cast<T>(std::clamp<int64_t>(Get() + delta, _min, _max)));
  } else {
    // Without this check an infinite delta would push the value to a limit, and NaN would be
    // stored.
    if (!std::isfinite(delta)) {
      Log::Error("Adding " + FloatText(delta) + " to \"" + _name +
                 "\" refused; it keeps its value");
      return;
    }
    Set(std::clamp(Get() + delta, _min, _max));
  }
}

template <class T>
bool NumberKey<T>::Exists() const {
  return KeyValueStore::HasKey(_name);
}

// The header declares these two instantiations extern, so the member bodies above are emitted here
// for the other sources to link against.
template class NumberKey<int32_t>;
template class NumberKey<float>;

// --- TextKey ---

TextKey::TextKey(std::string name, std::string defaultValue)
    : _name(std::move(name)), _default(std::move(defaultValue)) {}

std::string TextKey::Get() const { return KeyValueStore::GetString(_name, _default); }

// The given fallback takes the place of the key's own default, and it is not written to the store.
std::string TextKey::Get(const std::string& fallback) const {
  return KeyValueStore::GetString(_name, fallback);
}

void TextKey::Set(const std::string& value) const { KeyValueStore::SetString(_name, value); }

bool TextKey::Exists() const { return KeyValueStore::HasKey(_name); }

// --- Patterns ---

namespace {

// Built by append: GCC 12 warns falsely about overlap on `"x" + std::string`.
std::string Joined(std::string_view head, std::string_view tail) {
  std::string text(head);
  text.append(tail);
  return text;
}
}  // namespace

IntKey Unlocked(std::string_view itemId) {
  return IntKey(Joined("Unlocked_", itemId), 0, 0, kMaxCount);
}

TextKey Equiped(std::string_view itemTypeName) {
  return TextKey(Joined("Equiped_", itemTypeName), "Default");
}

IntKey MissionProgress(std::string_view missionId) {
  // The id comes first here, unlike the two patterns above: "abc" gives "abc_Progress".
  return IntKey(Joined(missionId, "_Progress"), 0, 0, kMaxCount);
}

}  // namespace dh::keys
