/*
 * Turns JSON into StandInSettings and keeps both forms in step. LoadSettings lays a file, stripped
 * of its bad values, over the built-in document and reads the result; ApplySetting edits a copy of
 * a document and commits it if the whole still reads without problems. Both rely on ReadSettings
 * for checking and on LayOver for merging. Callers keep the document beside the settings, because
 * later changes are made to the document and the settings are read from it again.
 */
#include "sdk/settings.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace dh {

// The "default" entry first, so that the named entries start from it.
template <>
struct table::Value<sdk::AdTable> {
  static bool Read(Reader& reader, const Json& json, const std::string& path, sdk::AdTable& ads) {
    if (!json.is_object()) {
      reader.Report(path, "expected an object, got " + JsonUtility::Describe(json));
      return false;
    }
    if (const auto it = json.find("default"); it != json.end())
      reader.Read(*it, Child(path, "default"), ads.fallback);
    ads.entries.clear();
    for (const auto& [name, entry] : json.items()) {
      if (name == "default") continue;
      // With a default latency of 2, an entry {"outcome": "fails"} fails after a latency of 2. As
      // this happens on reading, a later change of the default also reaches named entries that
      // don't set that field themselves.
      sdk::AdSettings ad = ads.fallback;
      // An entry that fails to read is not stored, so For gives its placement the default.
      if (reader.Read(entry, Child(path, name), ad)) ads.entries[name] = ad;
    }
    return true;
  }
};

}  // namespace dh

namespace dh::sdk {

const char* BuiltInSettingsText();  // generated from assets/sdk/standin.json

namespace {

// A class of remote values must be an object of fields; anything else is
// a problem and left out.
void CheckRemoteClasses(table::Reader& reader, Json& classes) {
  if (!classes.is_object()) {
    reader.Report("/remoteConfig", "expected an object, got " + JsonUtility::Describe(classes));
    classes = Json::object();
    return;
  }
  for (auto it = classes.begin(); it != classes.end();) {
    if (it->is_object()) {
      ++it;
      continue;
    }
    reader.Report(table::Child("/remoteConfig", it.key()), "expected an object of fields",
                  table::Outcome::LeftOut);
    // erase returns the following element, so this branch must not advance the iterator as well.
    it = classes.erase(it);
  }
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(key);
  while (std::getline(in, part, '.')) parts.push_back(part);
  // getline yields nothing after a final dot: "a.b." would pass as "a.b". The added empty part
  // lets ApplySetting reject it, as it does "a..b".
  if (!key.empty() && key.back() == '.') parts.push_back("");
  return parts;
}

// The sections where the one-word shorthand works. A new AdTable in StandInSettings needs its name
// here too.
bool IsAdSection(const std::string& name) {
  return name == "rewarded" || name == "interstitial" || name == "banner" || name == "native";
}

bool IsOutcomeName(const std::string& word) {
  for (const auto& [name, outcome] : kAdOutcomeNames)
    if (word == name) return true;
  return false;
}

// "rewarded.dj_mfzs fail" and "rewarded.dj_mfzs not_ready" set one field of
// the entry.
std::optional<Json> AdShorthand(const Json& value) {
  // nullopt leaves the value as it was given, so an object or an unknown word goes on to the
  // normal check.
  if (!value.is_string()) return std::nullopt;
  const std::string word = value.get<std::string>();
  if (word == "ready") return Json{{"ready", true}};
  if (word == "not_ready" || word == "notready" || word == "unready") return Json{{"ready", false}};
  if (IsOutcomeName(word)) return Json{{"outcome", word}};
  return std::nullopt;
}

void RemovePath(Json& document, const std::string& pointer) {
  try {
    const Json::json_pointer path(pointer);
    // The empty pointer is the whole document, which has no parent to be erased from; LoadSettings
    // deals with that case itself.
    if (path.empty()) return;
    Json& parent = document.at(path.parent_pointer());
    if (parent.is_object()) parent.erase(path.back());
  } catch (const std::exception&) {
    // Already absent.
  }
}

std::string Describe(const std::vector<SettingsProblem>& problems) {
  std::string text;
  for (const auto& p : problems) text += (text.empty() ? "" : "; ") + table::Describe(p);
  return text;
}

}  // namespace

// The pointer leads into the table, so don't keep it, or the reference For returns, across a
// change of settings: StandIns::Set replaces the tables.
const AdSettings* AdTable::Find(const std::string& name) const {
  auto it = entries.find(name);
  return it == entries.end() ? nullptr : &it->second;
}

const AdSettings& AdTable::For(const std::string& name) const {
  const AdSettings* entry = Find(name);
  return entry ? *entry : fallback;
}

StandInSettings ReadSettings(const Json& document, std::vector<SettingsProblem>& problems) {
  StandInSettings settings;
  // Text fields take numbers as their text ("cp": 30), as the command line
  // and the scenario runner write them.
  table::Reader reader({.reportUnknownKeys = true, .looseScalars = true});
  if (reader.Read(document, "", settings)) CheckRemoteClasses(reader, settings.remoteConfig);
  // Collected after CheckRemoteClasses, which reports through the same reader. Problems are
  // appended, so the caller's earlier ones stay.
  problems.insert(problems.end(), reader.Problems().begin(), reader.Problems().end());
  return settings;
}

void LayOver(Json& base, const Json& overlay) {
  if (!base.is_object() || !overlay.is_object()) {
    base = overlay;
    return;
  }
  // base[key] creates a missing key as null, which the call then replaces. {"a": {"x": 1}} under
  // {"a": {"y": 2}} becomes {"a": {"x": 1, "y": 2}}. A null in the overlay is stored as null and
  // doesn't delete the key.
  for (const auto& [key, value] : overlay.items()) LayOver(base[key], value);
}

const Json& BuiltInDocument() {
  // Parsed once, at the first call. If the text is malformed the document is an empty object, and
  // the member defaults in settings.h apply.
  static const Json document = [] {
    std::string error;
    if (std::optional<Json> parsed = JsonUtility::TryParse(BuiltInSettingsText(), &error))
      return *parsed;
    Log::Error("The built-in SDK settings are malformed: " + error);
    return Json::object();
  }();
  return document;
}

LoadedSettings LoadSettings(const std::string& path) {
  LoadedSettings loaded{BuiltInDocument(), {}};
  if (!path.empty()) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, file_limits::kDataTable, error);
    std::optional<Json> file;
    if (!text) {
      Log::Error("SDK settings " + path + " could not be read (" + error +
                 "); using the built-in defaults");
    } else if (file = JsonUtility::TryParse(*text, &error); !file) {
      Log::Error("SDK settings " + path + " are not valid JSON (" + error +
                 "); using the built-in defaults");
    }
    if (file) {
      std::vector<SettingsProblem> problems;
      // The file is read alone just for its problems; the settings returned are dropped. Merged as
      // it is, a bad value would replace the good built-in one. With a problem at
      // /publishing/initDelay that key is cut out and the built-in delay survives the merge.
      ReadSettings(*file, problems);
      // LayOver replaces the whole base when the overlay is not an object, so a file holding, say,
      // an array would wipe out the built-in document.
      if (!file->is_object()) file = Json::object();
      for (const auto& p : problems) {
        Log::Error("SDK settings " + path + ": " + table::Describe(p) + "; " +
                   (p.outcome == table::Outcome::Ignored ? "ignored" : "the built-in value stays"));
        RemovePath(*file, p.path);
      }
      LayOver(loaded.document, *file);
    }
  }
  std::vector<SettingsProblem> problems;
  loaded.settings = ReadSettings(loaded.document, problems);
  if (!problems.empty()) Log::Error("SDK settings: " + Describe(problems));
  return loaded;
}

SettingChange ApplySetting(Json& document, const std::string& key, const std::string& valueText) {
  // Settings nest three levels ("remoteConfig.ABTestConfig.NewInput").
  constexpr size_t kMaxKeyParts = 8;
  const std::vector<std::string> parts = SplitKey(key);
  if (parts.empty() || parts.size() > kMaxKeyParts ||
      std::find(parts.begin(), parts.end(), "") != parts.end())
    return {"\"" + key + "\" is not a dotted settings key", std::nullopt};
  // JSON, else plain text: "oppo", "fail".
  Json value = JsonUtility::TryParse(valueText, nullptr).value_or(Json(valueText));
  // Just for whole entries: "rewarded.dj_mfzs fail" becomes {"outcome": "fail"}, while the value
  // of "rewarded.dj_mfzs.outcome" is taken as written.
  if (parts.size() == 2 && IsAdSection(parts[0]))
    if (auto fields = AdShorthand(value)) value = std::move(*fields);

  // All edits go to a copy, so each early return below leaves the caller's document untouched.
  Json changed = document;
  Json* node = &changed;
  // Walks to the parent of the last part, making objects for missing or null steps. A plain value
  // on the way, as in "channel.x", is refused after the loop.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (!node->is_object()) break;
    node = &(*node)[parts[i]];
    if (node->is_null()) *node = Json::object();
  }
  if (!node->is_object()) return {key + ": cannot set a field inside a plain value", std::nullopt};
  // Merging lets an object value, the shorthand's included, change its own fields and keep the
  // others of the entry.
  LayOver((*node)[parts.back()], value);

  std::vector<SettingsProblem> problems;
  StandInSettings settings = ReadSettings(changed, problems);
  // A problem at another key rejects the change too, so a committed document always matches the
  // settings returned with it.
  if (!problems.empty()) return {Describe(problems), std::nullopt};
  document = std::move(changed);
  return {"", std::move(settings)};
}

}  // namespace dh::sdk
