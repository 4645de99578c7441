/*
 * Loads, changes and stores the player's balance and claimed flag. inst() holds one record per
 * process, read through Load and Parse; AddFen and the flag change it in memory only, so a change
 * lasts only after Save. Parsing is strict, and text it refuses is copied to a second key before a
 * fresh record is used.
 */
#include "monetisation/hongbao/hongbao_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "kernel/player_keys.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"

namespace dh {
namespace {

// The record and the store it was read from: another store (a new profile)
// is read afresh.
struct SharedRecord {
  // Empty until the first load and again after Reset, which makes inst() read the store.
  std::optional<HongbaoData> record;
  const KeyValueStore* store = nullptr;
};
SharedRecord& Shared() {
  static SharedRecord shared;
  return shared;
}

// A stored balance in yuan as whole fen: any JSON number, or text holding
// one (as configuration back ends write numbers). Out-of-range values are
// refused rather than clamped, so the record is kept for a look.
bool ReadFen(const Json& value, int64_t& fen, std::string& error) {
  double yuan = 0.0;
  if (value.is_number()) {
    yuan = value.get<double>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    yuan = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "8.88" passes and "8.88 yuan" does
    // not. Empty text needs its own test, because there the end equals the start.
    if (text.empty() || end != text.c_str() + text.size()) {
      error = "hongbaoAmount is the text \"" + text + "\", not a number";
      return false;
    }
  } else {
    error = "hongbaoAmount is " + JsonUtility::Describe(value) + ", not a number";
    return false;
  }
  // Binary 8.88 times 100 need not be exactly 888, and a plain cast would cut a value just below
  // it to 887.
  const double rounded = std::round(yuan * 100.0);
  // strtod accepts "nan" and "inf"; NaN would pass both range comparisons, and casting it to an
  // integer is undefined.
  if (!std::isfinite(rounded) || rounded < 0.0 ||
      rounded > static_cast<double>(HongbaoData::kMaxFen)) {
    error = "hongbaoAmount " + JsonUtility::Describe(value) + " is outside 0.." +
            HongbaoData::UpToTwoDecimals(HongbaoData::kMaxFen);
    return false;
  }
  fen = static_cast<int64_t>(rounded);
  return true;
}

// The claimed flag: true/false, or 1/0 and their texts as older writers may leave.
bool ReadFlag(const Json& value, bool& flag, std::string& error) {
  if (value.is_boolean()) {
    flag = value.get<bool>();
    return true;
  }
  if (value.is_number_integer() && (value == 0 || value == 1)) {
    flag = value == 1;
    return true;
  }
  if (value == "true" || value == "false" || value == "1" || value == "0") {
    flag = value == "true" || value == "1";
    return true;
  }
  error = "gotNewUserHongbao is " + JsonUtility::Describe(value) + ", not true or false";
  return false;
}

}  // namespace

// The reference points into the shared record: a change of store overwrites that record and Reset
// destroys it, so fetch it anew rather than keep it.
HongbaoData& HongbaoData::inst() {
  SharedRecord& shared = Shared();
  if (!shared.record || shared.store != KeyValueStore::Current()) {
    shared.record = Load();
    shared.store = KeyValueStore::Current();
  }
  return *shared.record;
}

void HongbaoData::Reset() { Shared() = {}; }

// A negative amount takes money away and stops at zero: 500 fen with -800 added leaves 0.
void HongbaoData::AddFen(int64_t fen) {
  _amountFen = std::clamp(_amountFen + fen, int64_t{0}, kMaxFen);
}

void HongbaoData::Save() const {
  keys::kHongbaoData.Set(ToJson());
  KeyValueStore::Flush();
}

std::string HongbaoData::ToJson() const {
  return std::string("{\"hongbaoAmount\":") + UpToTwoDecimals(_amountFen) +
         ",\"gotNewUserHongbao\":" + (gotNewUserHongbao ? "true" : "false") + "}";
}

// Members are collected in a separate record and copied over only when both are accepted, so a bad
// flag cannot leave a loaded balance behind in `record`.
bool HongbaoData::Parse(const std::string& text, HongbaoData& record, std::string& error) {
  record = HongbaoData{};
  std::optional<Json> json = JsonUtility::TryParse(text, &error);
  if (!json) return false;
  if (!json->is_object()) {
    error = "the record is " + JsonUtility::Describe(*json) + ", not an object";
    return false;
  }
  HongbaoData read;
  if (auto it = json->find("hongbaoAmount"); it != json->end())
    if (!ReadFen(*it, read._amountFen, error)) return false;
  if (auto it = json->find("gotNewUserHongbao"); it != json->end())
    if (!ReadFlag(*it, read.gotNewUserHongbao, error)) return false;
  record = read;
  return true;
}

HongbaoData HongbaoData::Load() {
  const std::string text = keys::kHongbaoData.Get();
  HongbaoData record;
  // Nothing stored is the normal state of a new player, so it is neither logged nor kept as
  // unreadable.
  if (text.empty()) return record;
  std::string error;
  if (Parse(text, record, error)) return record;
  // Kept for recovery; the fresh record replaces it only when next saved.
  keys::kHongbaoDataUnreadable.Set(text);
  Log::Error(std::string("The red-envelope record \"") + SAVE_KEY + "\" cannot be read (" + error +
             "); a fresh record is used and the stored text is kept under \"" +
             keys::kHongbaoDataUnreadable.Name() + "\": " + JsonUtility::Describe(text));
  return record;
}

// Expects zero or more fen. 805 splits into 8 and 5, and the added zero makes it "8.05" instead of
// "8.5".
std::string HongbaoData::TwoDecimals(int64_t fen) {
  const int64_t cents = fen % 100;
  return std::to_string(fen / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

// 850 becomes "8.50" and then "8.5"; 3000 becomes "30.00", "30." and then "30". The point stops
// the loop, so zeros of the whole part survive.
std::string HongbaoData::UpToTwoDecimals(int64_t fen) {
  std::string text = TwoDecimals(fen);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace dh
