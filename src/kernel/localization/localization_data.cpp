/*
 * Turns a sheet of rows and language columns into one key-to-text registry per language. The sheet
 * is chosen by index, each column becomes a registry under its normalized code, and lookups then
 * go from code to registry to text. Languages stay in column order, which callers rely on when
 * they fall back to the first one.
 */
#include "kernel/localization/localization_data.h"

#include <algorithm>

#include "kernel/localization/localization_language_code.h"
#include "platform/engine/log.h"

namespace dh {

LocalizationSet LocalizationSheet::GetLocalizationSet() const {
  LocalizationSet set;
  for (size_t column = 0; column < languageCodes.size(); ++column) {
    LanguageRegistry registry;
    for (const LocalizationRow& row : translationRows) {
      // A row shorter than the header gives empty texts, so every registry holds every key.
      const std::string text =
          column < row.translations.size() ? row.translations[column] : std::string();
      // emplace keeps the first row's text. The repeat shows up in each column but is logged for
      // the first one only.
      if (!registry.translations.emplace(row.key, text).second && column == 0)
        Log::Error("Localization: the key \"" + row.key + "\" is in sheet \"" + name +
                   "\" twice; the first row is used");
    }
    const std::string code = LocalizationLanguageCode::Normalized(languageCodes[column]);
    if (!set.Add(code, std::move(registry)))
      Log::Error("Localization: the language \"" + code + "\" is in sheet \"" + name +
                 "\" twice; the first column is used");
  }
  return set;
}

const LocalizationSheet* LocalizationData::SelectedSheet() const {
  if (selectedSheetIndex < 0 || sheetVersions.empty()) return nullptr;
  // An index past the end selects the last sheet: 5 among 3 sheets gives index 2.
  const size_t index = std::min(static_cast<size_t>(selectedSheetIndex), sheetVersions.size() - 1);
  return &sheetVersions[index];
}

const std::string* LanguageRegistry::Find(std::string_view key) const {
  const auto it = translations.find(std::string(key));
  return it == translations.end() ? nullptr : &it->second;
}

void LanguageRegistry::Dispose() {
  if (_disposed) return;
  _disposed = true;
  translations.clear();
  // clear() may keep the bucket memory; swapping with an empty map gives it back.
  std::unordered_map<std::string, std::string>().swap(translations);
}

const LanguageRegistry* LocalizationSet::Find(std::string_view code) const {
  for (const auto& [name, registry] : _languages)
    if (name == code) return &registry;
  return nullptr;
}

bool LocalizationSet::Add(std::string code, LanguageRegistry registry) {
  if (Has(code)) return false;
  _languages.emplace_back(std::move(code), std::move(registry));
  return true;
}

void LocalizationSet::Dispose() {
  if (_disposed) return;
  _disposed = true;
  for (auto& [code, registry] : _languages) registry.Dispose();
  _languages.clear();
  Languages().swap(_languages);
}

}  // namespace dh
