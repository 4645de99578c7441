#pragma once
// Language codes of the translation table and how the device's language
// maps to them.

#include <string>
#include <string_view>

#include "platform/engine/input.h"

namespace dh {

class LocalizationSet;

class LocalizationLanguageCode {
 public:
  static constexpr const char* englishLanguageCode = "EN";
  static constexpr const char* hebrewLanguageCode = "HE";

  // The device's language as a table code ("EN" for any language the game
  // has no code for).
  static std::string SystemLanguageToLanguageCode();
  static std::string SystemLanguageToLanguageCode(SystemLanguage language);

  // The device's code when the set has it; otherwise "EN", with the error
  // line "{code} is not defined in the localization registry. Switching to
  // English as default."
  static std::string GetLanguageCode(const LocalizationSet& set);
  // The same for a code asked for by name ("ru" reads as "RU").
  static std::string GetLanguageCode(const LocalizationSet& set, std::string_view wanted);

  // The character between the whole and the decimal part of a number in the
  // language: a comma in most of continental Europe and Indonesia, a point
  // elsewhere (Arabic texts here keep Western digits and their point).
  static char DecimalSeparator(std::string_view code);

  static std::string Normalized(std::string_view code);  // upper case

 private:
  static constexpr const char* arabicLanguageCode = "AR";
  static constexpr const char* chineseLanguageCode = "ZH-CN";
  static constexpr const char* frenchLanguageCode = "FR";
  static constexpr const char* germanLanguageCode = "DE";
  static constexpr const char* indonesianLanguageCode = "ID";
  static constexpr const char* italianLanguageCode = "IT";
  static constexpr const char* japaneseLanguageCode = "JA";
  static constexpr const char* koreanLanguageCode = "KO";
  static constexpr const char* portugueseLanguageCode = "PT";
  static constexpr const char* russianLanguageCode = "RU";
  static constexpr const char* spanishLanguageCode = "ES";
  static constexpr const char* thaiLanguageCode = "TH";
  static constexpr const char* simplifiedChineseLanguageCode = "ZH-CN";
  static constexpr const char* traditionalChineseLanguageCode = "ZH-TW";
};

}  // namespace dh
