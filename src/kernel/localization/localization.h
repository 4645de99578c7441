#pragma once
// The translation lookup every subsystem calls: `Localization::GetTranslation`
// gives the text of a key in the player's language. The table is read once,
// at the first use of the service or at `Start`, from the dataset (see
// localization_file.h); the language is the device's, or the one asked for on
// the command line, else "EN". Afterwards only the debugger changes the
// language, through `forcedLanguage`.
//
// Everything here runs on the main thread, like the rest of the game.

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "kernel/localization/localization_data.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace dh {

class LocalizationDebugger;

class Localization {
 public:
  // Raised after every TranslateAll().
  static Event<> languageChanged;
  // A language chosen by the debugger; overrides the detected one when set.
  static std::string forcedLanguage;

  // Start-up: takes the dataset's selected sheet, builds the lookup set,
  // picks the language (`wantedCode` when given, else the device's) and
  // translates every text in the scene. Starting again replaces the table.
  static void Start(const LocalizationData& data, std::string_view wantedCode = {});
  // The same with the shipped dataset.
  static void Start(std::string_view wantedCode = {});
  static bool Started() { return _started; }
  // Back to not started: no table, no forced language, no debugger.
  static void Reset();

  // The text of `key` in `languageCode` (the current language when empty).
  // A key the table lacks is the error line "Key: <color=cyan>KEY</color>
  // doesn't exist." and the empty string, whatever `logError` says.
  static std::string GetTranslation(std::string_view key, std::string_view languageCode = {},
                                    bool logError = true);
  // `forcedLanguage` when set, else the detected language.
  static std::string LanguageCode();
  static const std::vector<std::string>& LanguageCodes();
  // True exactly when the language is Hebrew. (Arabic is still drawn right
  // to left: the renderer takes a line's direction from its script.)
  static bool IsRightToLeftLanguage();
  // Translate(none) on every Translator in the scene, hidden ones included,
  // then `languageChanged`.
  static void TranslateAll();

  // The current language's decimal separator, for number texts; a point
  // before the table is read.
  static char DecimalSeparator();
  // A translated format with "{0}", "{1}"... replaced by the arguments; a
  // place without an argument stays as written.
  static std::string Format(std::string_view format, std::initializer_list<std::string> args);

  // The key's text in the language whose text is roughly the longest (the
  // debugger's longest-string mode); on equal lengths the earlier column.
  static std::string GetLongestString(std::string_view key);
  // 4 for M, W, m and w; 1 for I, i and l; 2 for any other character.
  static int GetRoughLength(std::string_view text);

 private:
  friend class LocalizationDebugger;
  static void EnsureStarted();

  static bool _started;
  static std::string _languageCode;
  static std::vector<std::string> _languageCodes;
  static std::vector<std::string> _translationKeys;
  static std::unordered_set<std::string> _keySet;
  static Ref<LocalizationDebugger> _debugger;
  static LocalizationSet _set;
};

}  // namespace dh
