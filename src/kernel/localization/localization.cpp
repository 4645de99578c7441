/*
 * Holds the active translation table and answers text lookups from it. Start fills the table, the
 * key list and the language code from one sheet, then has every translator in the scene redraw.
 * Lookups start the service themselves when nobody has, check the key, choose a language and read
 * that language's registry. The forced language takes precedence over the detected one wherever
 * the current language is asked for. All state is static, so a new start or a reset affects every
 * caller at once.
 */
#include "kernel/localization/localization.h"

#include "kernel/localization/localization_debugger.h"
#include "kernel/localization/localization_file.h"
#include "kernel/localization/localization_language_code.h"
#include "kernel/localization/translator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"

namespace dh {

Event<> Localization::languageChanged;
std::string Localization::forcedLanguage;
bool Localization::_started = false;
std::string Localization::_languageCode;
std::vector<std::string> Localization::_languageCodes;
std::vector<std::string> Localization::_translationKeys;
std::unordered_set<std::string> Localization::_keySet;
Ref<LocalizationDebugger> Localization::_debugger;
LocalizationSet Localization::_set;

namespace {

// Decodes one UTF-8 character at `pos` and advances past it; a malformed
// byte counts as one character.
uint32_t NextCharacter(std::string_view text, size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  // The lead byte's high bits give the number of bytes that follow. A stray continuation byte
  // matches no pattern and is taken alone.
  const int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xe  ? 2
                    : (byte >> 3) == 0x1e ? 3
                                          : 0;
  // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for one, two or three
  // following bytes.
  uint32_t code = extra == 0 ? byte : byte & (0x3f >> extra);
  for (int i = 1; i <= extra && pos + i < text.size(); ++i)
    code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3f);
  // For a character cut off at the end of the text this moves past the end, so callers must loop
  // on pos < size and not on equality.
  pos += 1 + extra;
  return code;
}

}  // namespace

void Localization::Start(const LocalizationData& data, std::string_view wantedCode) {
  // The old table is released and replaced by a fresh set, since a disposed one stays marked as
  // disposed. A forced language is left alone and still applies after a restart.
  _set.Dispose();
  _set = LocalizationSet();
  _languageCodes.clear();
  _translationKeys.clear();
  _keySet.clear();
  // Must be set before TranslateAll below, whose EnsureStarted would otherwise call Start again
  // without end.
  _started = true;
  if (const LocalizationSheet* sheet = data.SelectedSheet()) {
    for (const std::string& code : sheet->languageCodes)
      _languageCodes.push_back(LocalizationLanguageCode::Normalized(code));
    // The set filters repeated keys while the vector keeps them in row order.
    for (const LocalizationRow& row : sheet->translationRows)
      if (_keySet.insert(row.key).second) _translationKeys.push_back(row.key);
    _set = sheet->GetLocalizationSet();
  } else {
    Log::Error("Localization: the dataset selects no sheet; every text is blank");
  }
  _languageCode = wantedCode.empty() ? LocalizationLanguageCode::GetLanguageCode(_set)
                                     : LocalizationLanguageCode::GetLanguageCode(_set, wantedCode);
  // A table without English still shows text: its first language.
  if (!_set.Has(_languageCode) && !_set.languages().empty()) {
    Log::Error("Localization: the table has no " + _languageCode + " column either; " +
               _set.languages().front().first + " is used");
    _languageCode = _set.languages().front().first;
  }
  TranslateAll();
}

void Localization::Start(std::string_view wantedCode) { Start(LoadLocalizationData(), wantedCode); }

// Texts already on screen are not redrawn and languageChanged is not raised. The next lookup
// starts the service again with the shipped dataset.
void Localization::Reset() {
  _set.Dispose();
  _set = LocalizationSet();
  _started = false;
  _languageCode.clear();
  _languageCodes.clear();
  _translationKeys.clear();
  _keySet.clear();
  _debugger.Reset();
  forcedLanguage.clear();
  TextLanguage::Set("");
}

void Localization::EnsureStarted() {
  if (!_started) Start();
}

std::string Localization::GetTranslation(std::string_view key, std::string_view languageCode,
                                         bool /*logError*/) {
  EnsureStarted();
  // Tested before the longest-string mode, so an unknown key is reported in that mode as well.
  if (!_keySet.contains(std::string(key))) {
    Log::Error("Key: <color=cyan>" + std::string(key) + "</color> doesn't exist.");
    return {};
  }
  if (const LocalizationDebugger* debugger = _debugger.Get();
      debugger && debugger->longestStringModeEnabled)
    return GetLongestString(key);
  // A code passed in is normalized to match the registry names, which were normalized when the set
  // was built; the current language is used as it stands.
  const std::string code =
      languageCode.empty() ? LanguageCode() : LocalizationLanguageCode::Normalized(languageCode);
  const LanguageRegistry* registry = _set.Find(code);
  if (!registry) {
    Log::Error("Localization: no " + code + " texts; \"" + std::string(key) + "\" stays blank");
    return {};
  }
  const std::string* text = registry->Find(key);
  return text ? *text : std::string();
}

std::string Localization::LanguageCode() {
  EnsureStarted();
  return forcedLanguage.empty() ? _languageCode : forcedLanguage;
}

const std::vector<std::string>& Localization::LanguageCodes() {
  EnsureStarted();
  return _languageCodes;
}

bool Localization::IsRightToLeftLanguage() {
  return LanguageCode() == LocalizationLanguageCode::hebrewLanguageCode;
}

void Localization::TranslateAll() {
  EnsureStarted();
  // The text language goes first so that translators already write under the new one, and the
  // event comes last so that listeners find the texts translated.
  TextLanguage::Set(LanguageCode());
  for (Translator* translator : FindObjectsOfType<Translator>(true)) translator->Translate();
  languageChanged.Raise();
}

char Localization::DecimalSeparator() {
  // Looks at _started itself because LanguageCode() would load the table just to format a number.
  return _started ? LocalizationLanguageCode::DecimalSeparator(LanguageCode()) : '.';
}

// Copies the format piece by piece, swapping numbered slots: "{0}/{1}" with "3" and "5" gives
// "3/5", and "{2}" would stay. Inserted arguments are not scanned again, so braces inside them are
// kept. An opening brace that is never closed ends the search and the rest is copied unchanged.
std::string Localization::Format(std::string_view format, std::initializer_list<std::string> args) {
  std::string text;
  for (size_t pos = 0; pos < format.size();) {
    const size_t open = format.find('{', pos);
    const size_t close = open == std::string_view::npos ? open : format.find('}', open);
    if (close == std::string_view::npos) {
      text.append(format.substr(pos));
      break;
    }
    text.append(format.substr(pos, open - pos));
    const std::string_view slot = format.substr(open + 1, close - open - 1);
    size_t index = 0;
    // At most three digits are accepted, which keeps stoi within range.
    const bool number = !slot.empty() && slot.size() < 4 &&
                        slot.find_first_not_of("0123456789") == std::string_view::npos;
    if (number) index = static_cast<size_t>(std::stoi(std::string(slot)));
    if (number && index < args.size())
      text.append(*(args.begin() + index));
    else
      text.append(format.substr(open, close - open + 1));
    pos = close + 1;
  }
  return text;
}

std::string Localization::GetLongestString(std::string_view key) {
  std::string longest;
  int longestLength = -1;
  for (const auto& [code, registry] : _set.languages()) {
    const std::string* text = registry.Find(key);
    if (!text) continue;
    const int length = GetRoughLength(*text);
    // The strict comparison lets the earlier column win a tie.
    if (length > longestLength) {
      longest = *text;
      longestLength = length;
    }
  }
  return longest;
}

// A rough width instead of a character count: "Will" gives 4+1+1+1 = 7, "Wide" 4+1+2+2 = 9.
int Localization::GetRoughLength(std::string_view text) {
  int length = 0;
  for (size_t pos = 0; pos < text.size();) {
    const uint32_t c = NextCharacter(text, pos);
    length += c == 'M' || c == 'W' || c == 'm' || c == 'w' ? 4
              : c == 'I' || c == 'i' || c == 'l'           ? 1
                                                           : 2;
  }
  return length;
}

}  // namespace dh
