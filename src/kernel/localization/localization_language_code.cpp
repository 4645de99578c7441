/*
 * Chooses a language code for a translation set and answers questions about codes. The device's
 * language is mapped to a code, brought to upper case and looked up in the set. Upper case is the
 * common form throughout, since the set's registries are stored under such codes.
 */
#include "kernel/localization/localization_language_code.h"

#include <algorithm>
#include <cctype>

#include "kernel/localization/localization_data.h"
#include "platform/engine/log.h"

namespace dh {

std::string LocalizationLanguageCode::SystemLanguageToLanguageCode() {
  return SystemLanguageToLanguageCode(Device::Language());
}

std::string LocalizationLanguageCode::SystemLanguageToLanguageCode(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Arabic: return arabicLanguageCode;
    // Plain and simplified Chinese share "ZH-CN"; traditional Chinese has its own code.
    case SystemLanguage::Chinese: return chineseLanguageCode;
    case SystemLanguage::ChineseSimplified: return simplifiedChineseLanguageCode;
    case SystemLanguage::ChineseTraditional: return traditionalChineseLanguageCode;
    case SystemLanguage::French: return frenchLanguageCode;
    case SystemLanguage::German: return germanLanguageCode;
    case SystemLanguage::Hebrew: return hebrewLanguageCode;
    case SystemLanguage::Indonesian: return indonesianLanguageCode;
    case SystemLanguage::Italian: return italianLanguageCode;
    case SystemLanguage::Japanese: return japaneseLanguageCode;
    case SystemLanguage::Korean: return koreanLanguageCode;
    case SystemLanguage::Portuguese: return portugueseLanguageCode;
    case SystemLanguage::Russian: return russianLanguageCode;
    case SystemLanguage::Spanish: return spanishLanguageCode;
    case SystemLanguage::Thai: return thaiLanguageCode;
    default: return englishLanguageCode;
  }
}

std::string LocalizationLanguageCode::GetLanguageCode(const LocalizationSet& set) {
  return GetLanguageCode(set, SystemLanguageToLanguageCode());
}

std::string LocalizationLanguageCode::GetLanguageCode(const LocalizationSet& set,
                                                      std::string_view wanted) {
  const std::string code = Normalized(wanted);
  if (set.Has(code)) return code;
  Log::Error(code +
             " is not defined in the localization registry. Switching to English as default.");
  // Returned without asking the set, so a later Find for it can still give nullptr when the table
  // has no English column.
  return englishLanguageCode;
}

char LocalizationLanguageCode::DecimalSeparator(std::string_view code) {
  const std::string upper = Normalized(code);
  // Whole codes are compared: "de" becomes "DE" and gives a comma, while a code with a region such
  // as "DE-AT" matches none and gives a point.
  for (const char* comma :
       {russianLanguageCode, frenchLanguageCode, germanLanguageCode, spanishLanguageCode,
        italianLanguageCode, portugueseLanguageCode, indonesianLanguageCode})
    if (upper == comma) return ',';
  return '.';
}

std::string LocalizationLanguageCode::Normalized(std::string_view code) {
  std::string upper(code);
  // Taking the character as unsigned char matters because std::toupper is undefined for negative
  // values other than EOF.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

}  // namespace dh
