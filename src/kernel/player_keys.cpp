#include "kernel/player_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"

namespace dh::keys {
namespace {

// One warning per key and stored value: a damaged value read every frame
// would otherwise fill the log.
void WarnOnce(const std::string& key, const std::string& stored, const std::string& used) {
  static std::set<std::pair<std::string, std::string>> warned;
  if (!warned.emplace(key, stored).second) return;
  Log::Warning("Stored \"" + key + "\" = " + stored + " is outside what a profile holds; read as " +
               used);
}

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

// --- IntKey ---

IntKey::IntKey(std::string name, int32_t defaultValue, int32_t min, int32_t max)
    : _name(std::move(name)), _default(defaultValue), _min(min), _max(max) {}

int32_t IntKey::Get() const {
  const int32_t stored = KeyValueStore::GetInt(_name, _default);
  const int32_t used = std::clamp(stored, _min, _max);
  if (used != stored) WarnOnce(_name, std::to_string(stored), std::to_string(used));
  return used;
}

void IntKey::Set(int32_t value) const { KeyValueStore::SetInt(_name, value); }

void IntKey::Add(int64_t delta) const {
  // A 32-bit value plus a 32-bit delta cannot wrap in 64 bits; the range then holds it.
  const int64_t sum = static_cast<int64_t>(Get()) + delta;
  Set(static_cast<int32_t>(std::clamp<int64_t>(sum, _min, _max)));
}

bool IntKey::Exists() const { return KeyValueStore::HasKey(_name); }

// --- FloatKey ---

FloatKey::FloatKey(std::string name, float defaultValue, float min, float max)
    : _name(std::move(name)), _default(defaultValue), _min(min), _max(max) {}

float FloatKey::Get() const {
  const float stored = KeyValueStore::GetFloat(_name, _default);
  const float used = std::isnan(stored) ? _default : std::clamp(stored, _min, _max);
  if (used != stored || std::isnan(stored)) WarnOnce(_name, FloatText(stored), FloatText(used));
  return used;
}

void FloatKey::Set(float value) const { KeyValueStore::SetFloat(_name, value); }

void FloatKey::Add(float delta) const {
  if (!std::isfinite(delta)) {
    Log::Error("Adding " + FloatText(delta) + " to \"" + _name + "\" refused; it keeps its value");
    return;
  }
  Set(std::clamp(Get() + delta, _min, _max));
}

bool FloatKey::Exists() const { return KeyValueStore::HasKey(_name); }

// --- TextKey ---

TextKey::TextKey(std::string name, std::string defaultValue)
    : _name(std::move(name)), _default(std::move(defaultValue)) {}

std::string TextKey::Get() const { return KeyValueStore::GetString(_name, _default); }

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
  return IntKey(Joined(missionId, "_Progress"), 0, 0, kMaxCount);
}

}  // namespace dh::keys
