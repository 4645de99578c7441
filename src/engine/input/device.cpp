// Device settings and the name tables of keys and languages.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "input/input_system.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace dh {
namespace {

// The cast to unsigned char matters: tolower is undefined for negative values other than EOF, and
// bytes above 127 are negative where char is signed.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One row serves three lookups: code to language, language to name, and name to language.
struct LanguageEntry {
  SystemLanguage language;
  const char* name;
  // An empty code keeps the row out of the locale lookup; the row can still be found by name.
  const char* code;  // ISO 639-1, the usual first part of a locale
};

// The two Chinese variants have no code because both share "zh"; ChineseVariant tells them apart
// by what follows it.
constexpr std::array kLanguages = {
    LanguageEntry{SystemLanguage::Afrikaans, "Afrikaans", "af"},
    LanguageEntry{SystemLanguage::Arabic, "Arabic", "ar"},
    LanguageEntry{SystemLanguage::Basque, "Basque", "eu"},
    LanguageEntry{SystemLanguage::Belarusian, "Belarusian", "be"},
    LanguageEntry{SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    LanguageEntry{SystemLanguage::Catalan, "Catalan", "ca"},
    LanguageEntry{SystemLanguage::Chinese, "Chinese", "zh"},
    LanguageEntry{SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    LanguageEntry{SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    LanguageEntry{SystemLanguage::Czech, "Czech", "cs"},
    LanguageEntry{SystemLanguage::Danish, "Danish", "da"},
    LanguageEntry{SystemLanguage::Dutch, "Dutch", "nl"},
    LanguageEntry{SystemLanguage::English, "English", "en"},
    LanguageEntry{SystemLanguage::Estonian, "Estonian", "et"},
    LanguageEntry{SystemLanguage::Faroese, "Faroese", "fo"},
    LanguageEntry{SystemLanguage::Finnish, "Finnish", "fi"},
    LanguageEntry{SystemLanguage::French, "French", "fr"},
    LanguageEntry{SystemLanguage::German, "German", "de"},
    LanguageEntry{SystemLanguage::Greek, "Greek", "el"},
    LanguageEntry{SystemLanguage::Hebrew, "Hebrew", "he"},
    LanguageEntry{SystemLanguage::Hindi, "Hindi", "hi"},
    LanguageEntry{SystemLanguage::Hungarian, "Hungarian", "hu"},
    LanguageEntry{SystemLanguage::Icelandic, "Icelandic", "is"},
    LanguageEntry{SystemLanguage::Indonesian, "Indonesian", "id"},
    LanguageEntry{SystemLanguage::Italian, "Italian", "it"},
    LanguageEntry{SystemLanguage::Japanese, "Japanese", "ja"},
    LanguageEntry{SystemLanguage::Korean, "Korean", "ko"},
    LanguageEntry{SystemLanguage::Latvian, "Latvian", "lv"},
    LanguageEntry{SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    LanguageEntry{SystemLanguage::Norwegian, "Norwegian", "no"},
    LanguageEntry{SystemLanguage::Polish, "Polish", "pl"},
    LanguageEntry{SystemLanguage::Portuguese, "Portuguese", "pt"},
    LanguageEntry{SystemLanguage::Romanian, "Romanian", "ro"},
    LanguageEntry{SystemLanguage::Russian, "Russian", "ru"},
    LanguageEntry{SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    LanguageEntry{SystemLanguage::Slovak, "Slovak", "sk"},
    LanguageEntry{SystemLanguage::Slovenian, "Slovenian", "sl"},
    LanguageEntry{SystemLanguage::Spanish, "Spanish", "es"},
    LanguageEntry{SystemLanguage::Swedish, "Swedish", "sv"},
    LanguageEntry{SystemLanguage::Thai, "Thai", "th"},
    LanguageEntry{SystemLanguage::Turkish, "Turkish", "tr"},
    LanguageEntry{SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    LanguageEntry{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    LanguageEntry{SystemLanguage::Unknown, "Unknown", ""},
};

// Older or alternative codes for the same languages.
struct CodeAlias {
  const char* code;
  SystemLanguage language;
};
// Searched only after kLanguages has no match, so "nb_NO" finds no row there and becomes Norwegian
// here.
constexpr std::array kAliases = {
    CodeAlias{"iw", SystemLanguage::Hebrew},        CodeAlias{"in", SystemLanguage::Indonesian},
    CodeAlias{"nb", SystemLanguage::Norwegian},     CodeAlias{"nn", SystemLanguage::Norwegian},
    CodeAlias{"sr", SystemLanguage::SerboCroatian}, CodeAlias{"hr", SystemLanguage::SerboCroatian},
    CodeAlias{"bs", SystemLanguage::SerboCroatian},
};

// Chinese: the script or region after the language code tells the variant.
SystemLanguage ChineseVariant(const std::string& rest) {
  // A bare "zh" names no variant, so the general value is returned.
  if (rest.empty()) return SystemLanguage::Chinese;
  // The search is for lowercase substrings, as the caller has already lowered the text: "zh_TW"
  // arrives as "tw", and "zh-Hant-HK" as "hant-hk".
  if (rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
      rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos)
    return SystemLanguage::ChineseTraditional;
  // Other script or region parts end here, such as "cn", "sg" or "hans".
  return SystemLanguage::ChineseSimplified;
}

// Used by the setters that write InputSystem::device: with no engine they get null, skip the write
// and leave a warning naming the setting. The getters call Current() directly and fall back
// silently.
InputSystem* Settings(const char* what) {
  InputSystem* input = InputSystem::Current();
  if (!input) Log::Warning(std::string("Device: ") + what + " set while no engine runs; ignored");
  return input;
}

// Indexed by the numeric value of Key, so the order must follow the enum and a new key needs its
// name at the same place. An entry left out at the end would be a null pointer, which KeyFromName
// would compare against. Names must be lowercase, because the input is lowered before comparing.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "back", "return", "space", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
    "k",    "l",      "m",     "n", "o", "p", "q", "r", "s", "t", "u", "v", "w",
    "x",    "y",      "z",     "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

// Accepts any letter case, plus a few spellings that the table lacks; these map to a key whose
// KeyName differs, so "esc" comes back as "back".
std::optional<Key> KeyFromName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  if (lower == "escape" || lower == "esc") return Key::Back;
  if (lower == "enter") return Key::Return;
  // The index found is the key's value: "A" is lowered to "a", matches entry 3 and returns
  // static_cast<Key>(3).
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (lower == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* KeyName(Key key) {
  const size_t i = static_cast<size_t>(key);
  // Key::Count and other values outside the table give "?" instead of reading past its end.
  return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

// Reduces a locale to a language code and an optional rest, then looks the code up. For example,
// "pt_BR.UTF-8" is lowered, cut to "pt_br", and split into "pt" and "br", which gives Portuguese.
// The region matters only for Chinese.
SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
  std::string text = AsciiLower(locale);
  // With neither mark present, find_first_of returns npos and substr keeps the whole text.
  text = text.substr(0, text.find_first_of(".@"));  // drop encoding and modifier
  const size_t split = text.find_first_of("_-");
  const std::string code = text.substr(0, split);
  // The npos check is needed because npos + 1 wraps to 0, which would make the whole text the
  // rest: "zh" would then count as having a region.
  const std::string rest = split == std::string::npos ? "" : text.substr(split + 1);
  // "C" and "POSIX" are the standard locales that name no language; an empty code comes from empty
  // text or text that starts with a separator.
  if (code.empty() || code == "c" || code == "posix") return SystemLanguage::Unknown;
  // This has to precede the table, whose "zh" row would answer plain Chinese for every variant.
  if (code == "zh") return ChineseVariant(rest);
  // Rows with an empty code are skipped; they are reachable only by name.
  for (const LanguageEntry& entry : kLanguages)
    if (*entry.code && code == entry.code) return entry.language;
  for (const CodeAlias& alias : kAliases)
    if (code == alias.code) return alias.language;
  return SystemLanguage::Unknown;
}

const char* Device::LanguageName(SystemLanguage language) {
  for (const LanguageEntry& entry : kLanguages)
    if (entry.language == language) return entry.name;
  return "Unknown";
}

// The whole name must match, in any letter case. "unknown" is itself a row and returns
// SystemLanguage::Unknown, while a name not in the table returns nullopt, so callers can tell the
// two apart.
std::optional<SystemLanguage> Device::LanguageFromName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  for (const LanguageEntry& entry : kLanguages)
    if (lower == AsciiLower(entry.name)) return entry.language;
  return std::nullopt;
}

SystemLanguage Device::Language() {
  InputSystem* input = InputSystem::Current();
  return input ? input->device.language : SystemLanguage::Unknown;
}

void Device::SetLanguage(SystemLanguage language) {
  if (InputSystem* input = Settings("language")) input->device.language = language;
}

NetworkReachability Device::Reachability() {
  InputSystem* input = InputSystem::Current();
  // Without an engine the answer equals the default in DeviceSettings, so callers see the same
  // value before and after start-up unless it is set.
  return input ? input->device.reachability : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Device::SetReachability(NetworkReachability reachability) {
  if (InputSystem* input = Settings("reachability")) input->device.reachability = reachability;
}

// One screen size for the whole engine: the render model's (platform/engine/screen.h).
glm::ivec2 Device::ScreenSize() { return {Screen::Width(), Screen::Height()}; }

// Goes straight to Screen rather than through Settings, since the size is not part of
// InputSystem::device.
void Device::SetScreenSize(glm::ivec2 pixels) { Screen::SetSize(pixels.x, pixels.y); }

RuntimePlatform Device::Platform() {
  InputSystem* input = InputSystem::Current();
  // The fallback matches the DeviceSettings default; keep the two in step.
  return input ? input->device.platform : RuntimePlatform::Desktop;
}

void Device::SetPlatform(RuntimePlatform platform) {
  if (InputSystem* input = Settings("platform")) input->device.platform = platform;
}

}  // namespace dh
