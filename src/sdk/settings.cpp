#include "sdk/settings.h"

#include <algorithm>
#include <limits>
#include <set>
#include <sstream>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace dh::sdk {

const char* BuiltInSettingsText();  // generated from assets/sdk/standin.json

namespace {

// `key` as one step of a JSON pointer: a key holding "/" or "~" must not read
// as several steps, or removing a bad key would remove a good one instead.
std::string PointerStep(const std::string& key) {
  std::string step;
  for (char c : key) step += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return "/" + step;
}

// Reads the fields of one JSON object, reporting wrong types and unknown keys.
class Fields {
 public:
  Fields(const Json& object, std::string path, std::vector<SettingsProblem>& problems)
      : _object(object), _path(std::move(path)), _problems(problems) {}
  ~Fields() {
    for (const auto& [key, value] : _object.items())
      if (!_known.contains(key)) Problem(key, "unknown key");
  }

  // The value of `key`, or nullptr when absent.
  const Json* Take(const std::string& key) {
    _known.insert(key);
    auto it = _object.find(key);
    return it == _object.end() ? nullptr : &*it;
  }
  void Problem(const std::string& key, const std::string& message) {
    _problems.push_back({PathOf(key), message});
  }
  std::string PathOf(const std::string& key) const { return _path + PointerStep(key); }
  std::vector<SettingsProblem>& Problems() { return _problems; }

  void Text(const std::string& key, std::string& out) {
    if (const Json* v = Take(key)) {
      if (auto text = AsText(*v))
        out = *text;
      else
        Problem(key, "expected text, got " + JsonUtility::Describe(*v));
    }
  }
  void Flag(const std::string& key, bool& out) {
    if (const Json* v = Take(key)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        Problem(key, "expected true or false, got " + JsonUtility::Describe(*v));
    }
  }
  void Seconds(const std::string& key, float& out) {
    if (const Json* v = Take(key)) {
      if (auto seconds = AsSeconds(*v))
        out = *seconds;
      else
        Problem(key, "expected seconds (a number, 0 or more), got " + JsonUtility::Describe(*v));
    }
  }
  // Seconds, or null for "never".
  void MaybeSeconds(const std::string& key, std::optional<float>& out) {
    if (const Json* v = Take(key)) {
      if (v->is_null())
        out.reset();
      else if (auto seconds = AsSeconds(*v))
        out = *seconds;
      else
        Problem(key, "expected seconds or null, got " + JsonUtility::Describe(*v));
    }
  }
  void Whole(const std::string& key, int& out, int minimum) {
    if (const Json* v = Take(key)) {
      if (v->is_number_integer() && v->get<long long>() >= minimum &&
          v->get<long long>() <= 1'000'000)
        out = v->get<int>();
      else
        Problem(key, "expected a whole number from " + std::to_string(minimum) + ", got " +
                         JsonUtility::Describe(*v));
    }
  }
  // An object of text values; a null value counts as absent.
  void TextMap(const std::string& key, std::map<std::string, std::string>& out) {
    const Json* v = Take(key);
    if (!v) return;
    if (!v->is_object())
      return Problem(key, "expected an object, got " + JsonUtility::Describe(*v));
    out.clear();
    for (const auto& [name, value] : v->items()) {
      if (value.is_null()) continue;
      if (auto text = AsText(value))
        out[name] = *text;
      else
        _problems.push_back({PathOf(key) + PointerStep(name),
                             "expected text, got " + JsonUtility::Describe(value)});
    }
  }
  template <class Enum>
  void Choice(const std::string& key, Enum& out, const std::map<std::string, Enum>& names) {
    const Json* v = Take(key);
    if (!v) return;
    if (v->is_string())
      if (auto it = names.find(v->get<std::string>()); it != names.end()) {
        out = it->second;
        return;
      }
    std::string allowed;
    for (const auto& [name, value] : names) allowed += (allowed.empty() ? "" : ", ") + name;
    Problem(key, "expected one of " + allowed + ", got " + JsonUtility::Describe(*v));
  }
  // A nested object read by `read`.
  template <class Read>
  void Object(const std::string& key, Read read) {
    const Json* v = Take(key);
    if (!v) return;
    if (!v->is_object())
      return Problem(key, "expected an object, got " + JsonUtility::Describe(*v));
    Fields inner(*v, PathOf(key), _problems);
    read(inner);
  }

 private:
  // A number of seconds a float holds: 0 or more, and not beyond float range.
  static std::optional<float> AsSeconds(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double seconds = v.get<double>();
    if (!(seconds >= 0.0 && seconds <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(seconds);
  }
  // Text, or a number or flag written as its text.
  static std::optional<std::string> AsText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number() || v.is_boolean()) return DumpJson(v);
    return std::nullopt;
  }

  const Json& _object;
  std::string _path;
  std::vector<SettingsProblem>& _problems;
  std::set<std::string> _known;
};

const std::map<std::string, AdOutcome>& OutcomeNames() {
  static const std::map<std::string, AdOutcome> names = {
      {"completes", AdOutcome::Completes},
      {"complete", AdOutcome::Completes},
      {"ok", AdOutcome::Completes},
      {"fails", AdOutcome::Fails},
      {"fail", AdOutcome::Fails},
      {"failed", AdOutcome::Fails},
      {"closed_early", AdOutcome::ClosedEarly},
      {"closed", AdOutcome::ClosedEarly},
      {"close", AdOutcome::ClosedEarly},
      {"early", AdOutcome::ClosedEarly},
  };
  return names;
}

void ReadAd(Fields& f, AdSettings& ad) {
  f.Flag("ready", ad.ready);
  f.Choice("outcome", ad.outcome, OutcomeNames());
  f.Flag("playAgain", ad.playAgain);
  f.Seconds("latency", ad.latency);
  f.Seconds("duration", ad.duration);
  f.Seconds("closeAfter", ad.closeAfter);
  f.Whole("minLevel", ad.minLevel, 0);
  f.Whole("levelStep", ad.levelStep, 1);
}

// The "default" entry first, so that the named entries start from it.
void ReadAdTable(Fields& f, const std::string& key, AdTable& table) {
  const Json* v = f.Take(key);
  if (!v) return;
  if (!v->is_object())
    return f.Problem(key, "expected an object, got " + JsonUtility::Describe(*v));
  table.entries.clear();
  if (auto it = v->find("default"); it != v->end()) {
    if (it->is_object()) {
      Fields entry(*it, f.PathOf(key) + "/default", f.Problems());
      ReadAd(entry, table.fallback);
    } else {
      f.Problems().push_back({f.PathOf(key) + "/default", "expected an object"});
    }
  }
  for (const auto& [name, value] : v->items()) {
    if (name == "default") continue;
    if (!value.is_object()) {
      f.Problems().push_back({f.PathOf(key) + PointerStep(name), "expected an object"});
      continue;
    }
    AdSettings ad = table.fallback;
    Fields entry(value, f.PathOf(key) + PointerStep(name), f.Problems());
    ReadAd(entry, ad);
    table.entries[name] = ad;
  }
}

void ReadRemoteConfig(Fields& f, Json& out) {
  const Json* v = f.Take("remoteConfig");
  if (!v) return;
  if (!v->is_object())
    return f.Problem("remoteConfig", "expected an object, got " + JsonUtility::Describe(*v));
  Json classes = Json::object();
  for (const auto& [name, fields] : v->items()) {
    if (fields.is_object())
      classes[name] = fields;
    else
      f.Problems().push_back(
          {f.PathOf("remoteConfig") + PointerStep(name), "expected an object of fields"});
  }
  out = std::move(classes);
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(key);
  while (std::getline(in, part, '.')) parts.push_back(part);
  if (!key.empty() && key.back() == '.') parts.push_back("");
  return parts;
}

bool IsAdSection(const std::string& name) {
  return name == "rewarded" || name == "interstitial" || name == "banner" || name == "native";
}

// "rewarded.dj_mfzs fail" and "rewarded.dj_mfzs not_ready" set one field of
// the entry.
std::optional<Json> AdShorthand(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string word = value.get<std::string>();
  if (word == "ready") return Json{{"ready", true}};
  if (word == "not_ready" || word == "notready" || word == "unready") return Json{{"ready", false}};
  if (OutcomeNames().contains(word)) return Json{{"outcome", word}};
  return std::nullopt;
}

void RemovePath(Json& document, const std::string& pointer) {
  try {
    const Json::json_pointer path(pointer);
    if (path.empty()) return;
    Json& parent = document.at(path.parent_pointer());
    if (parent.is_object()) parent.erase(path.back());
  } catch (const std::exception&) {
    // Already absent.
  }
}

std::string Describe(const std::vector<SettingsProblem>& problems) {
  std::string text;
  for (const auto& p : problems) text += (text.empty() ? "" : "; ") + p.path + ": " + p.message;
  return text;
}

}  // namespace

const AdSettings* AdTable::Find(const std::string& name) const {
  auto it = entries.find(name);
  return it == entries.end() ? nullptr : &it->second;
}

const AdSettings& AdTable::For(const std::string& name) const {
  const AdSettings* entry = Find(name);
  return entry ? *entry : fallback;
}

StandInSettings ReadSettings(const Json& document, std::vector<SettingsProblem>& problems) {
  StandInSettings s;
  if (!document.is_object()) {
    problems.push_back({"", "the settings must be a JSON object"});
    return s;
  }
  Fields f(document, "", problems);
  f.Text("channel", s.channel);
  f.Text("userId", s.userId);
  f.Text("appId", s.appId);
  f.Text("boughtUserId", s.boughtUserId);
  f.TextMap("switches", s.switches);
  f.TextMap("config", s.config);
  f.TextMap("serverParams", s.serverParams);
  f.Object("gameConfig", [&](Fields& g) {
    g.Flag("success", s.gameConfig.success);
    g.Seconds("delay", s.gameConfig.delay);
  });
  f.Object("exitDialog", [&](Fields& e) {
    e.Flag("supported", s.exitDialog.supported);
    e.Choice("answer", s.exitDialog.answer,
             std::map<std::string, ExitDialogAnswer>{{"wait", ExitDialogAnswer::Wait},
                                                     {"stay", ExitDialogAnswer::Stay},
                                                     {"exit", ExitDialogAnswer::Exit}});
    e.Seconds("latency", s.exitDialog.latency);
  });
  f.Object("pages", [&](Fields& p) {
    p.MaybeSeconds("closeAfter", s.pages.closeAfter);
    p.Text("feedback", s.pages.feedback);
    p.Text("userAgreement", s.pages.userAgreement);
    p.Text("privacyPolicy", s.pages.privacyPolicy);
    p.Text("moreGames", s.pages.moreGames);
  });
  f.Object("publishing", [&](Fields& p) {
    p.Seconds("initDelay", s.publishing.initDelay);
    p.MaybeSeconds("privacyClosedDelay", s.publishing.privacyClosedDelay);
    p.Flag("remoteConfigBeforeInit", s.publishing.remoteConfigBeforeInit);
    p.Seconds("interstitialMinGap", s.publishing.interstitialMinGap);
  });
  ReadRemoteConfig(f, s.remoteConfig);
  ReadAdTable(f, "rewarded", s.rewarded);
  ReadAdTable(f, "interstitial", s.interstitial);
  ReadAdTable(f, "banner", s.banner);
  ReadAdTable(f, "native", s.native);
  f.Take("comment");  // free text for the file's readers
  return s;
}

void LayOver(Json& base, const Json& overlay) {
  if (!base.is_object() || !overlay.is_object()) {
    base = overlay;
    return;
  }
  for (const auto& [key, value] : overlay.items()) LayOver(base[key], value);
}

const Json& BuiltInDocument() {
  static const Json document = [] {
    try {
      return Json::parse(BuiltInSettingsText());
    } catch (const std::exception& e) {
      Log::Error(std::string("The built-in SDK settings are malformed: ") + e.what());
      return Json::object();
    }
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
    } else {
      try {
        file = Json::parse(*text);
      } catch (const std::exception& e) {
        Log::Error("SDK settings " + path + " are not valid JSON (" + e.what() +
                   "); using the built-in defaults");
      }
    }
    if (file) {
      std::vector<SettingsProblem> problems;
      ReadSettings(*file, problems);
      if (!file->is_object()) file = Json::object();
      for (const auto& p : problems) {
        Log::Error("SDK settings " + path + ": " + p.path + ": " + p.message +
                   "; the built-in value stays");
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
  const std::vector<std::string> parts = SplitKey(key);
  if (parts.empty() || std::find(parts.begin(), parts.end(), "") != parts.end())
    return {"\"" + key + "\" is not a dotted settings key", std::nullopt};
  Json value;
  try {
    value = Json::parse(valueText);
  } catch (const std::exception&) {
    value = valueText;  // plain text: "oppo", "fail"
  }
  if (parts.size() == 2 && IsAdSection(parts[0]))
    if (auto fields = AdShorthand(value)) value = std::move(*fields);

  Json changed = document;
  Json* node = &changed;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (!node->is_object()) break;
    node = &(*node)[parts[i]];
    if (node->is_null()) *node = Json::object();
  }
  if (!node->is_object()) return {key + ": cannot set a field inside a plain value", std::nullopt};
  LayOver((*node)[parts.back()], value);

  std::vector<SettingsProblem> problems;
  StandInSettings settings = ReadSettings(changed, problems);
  if (!problems.empty()) return {Describe(problems), std::nullopt};
  document = std::move(changed);
  return {"", std::move(settings)};
}

}  // namespace dh::sdk
