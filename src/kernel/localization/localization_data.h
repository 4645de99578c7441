#pragma once
// The translation table: the dataset ("LocData") with its sheets, each sheet
// a table of rows (a text key and one text per language column), and the
// lookup form built from one sheet, a registry of texts per language.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dh {

// One row of a sheet: a key and its texts, one per column of the sheet's
// `languageCodes`, in that order.
struct LocalizationRow {
  std::string key;
  std::vector<std::string> translations;
};

class LocalizationSet;

// One version of the table.
struct LocalizationSheet {
  std::string name;
  std::vector<std::string> languageCodes;  // the columns: "EN", "RU", "ZH-CN"...
  std::vector<LocalizationRow> translationRows;

  // The table in lookup form: one registry per column, under the column's
  // code in upper case. A repeated code or key is an error of the data: it
  // is logged and the first one kept.
  LocalizationSet GetLocalizationSet() const;
};

// The localisation dataset: alternative versions of the table and which one
// is in use.
struct LocalizationData {
  int selectedSheetIndex = -1;  // below 0: none
  std::vector<LocalizationSheet> sheetVersions;

  // None when no sheet is selected; otherwise the selected index clamped to
  // the sheets there are (none when there are none).
  const LocalizationSheet* SelectedSheet() const;
};

// The texts of one language by key.
class LanguageRegistry {
 public:
  std::unordered_map<std::string, std::string> translations;

  // The key's text, or nullptr.
  const std::string* Find(std::string_view key) const;
  // Clears and drops the texts; a second call does nothing.
  void Dispose();
  bool Disposed() const { return _disposed; }

 private:
  bool _disposed = false;
};

// The table in lookup form: a registry per upper-case language code, kept in
// the sheet's column order (the longest-string mode walks them in order).
class LocalizationSet {
 public:
  using Languages = std::vector<std::pair<std::string, LanguageRegistry>>;

  const Languages& languages() const { return _languages; }
  bool Has(std::string_view code) const { return Find(code) != nullptr; }
  const LanguageRegistry* Find(std::string_view code) const;
  // False (and nothing added) when the code is already there.
  bool Add(std::string code, LanguageRegistry registry);

  // Disposes each registry once, then clears and drops the map; a second
  // call does nothing.
  void Dispose();
  bool Disposed() const { return _disposed; }

 private:
  Languages _languages;
  bool _disposed = false;
};

}  // namespace dh
