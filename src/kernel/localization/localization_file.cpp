/*
 * Turns the dataset's JSON text into sheets of rows, working from the outside in: the dataset,
 * then each sheet, its columns, and last its rows. Faults are logged and answered with an empty or
 * partial result, so callers get no failure value. The column list has to be read before the rows,
 * because it decides which text of a row belongs to which language.
 */
#include "kernel/localization/localization_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "kernel/localization/localization_language_code.h"
#include "platform/engine/assets.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace dh {
namespace {

void Fault(const std::string& text) { Log::Error("Localization: " + text); }

// The sheet's language columns: each kept code with the place of its texts
// in a row, so that a column left out takes its texts with it.
struct Columns {
  // For the codes "EN", 5, "RU" this holds "EN" and "RU", while `places` holds 0 and 2. Both lists
  // grow together, so one index serves both.
  std::vector<std::string> codes;
  std::vector<size_t> places;
};

Columns ReadCodes(const Json& sheet, const std::string& name) {
  Columns columns;
  const auto it = sheet.find("languageCodes");
  if (it == sheet.end() || !it->is_array()) {
    Fault("sheet \"" + name + "\" has no \"languageCodes\" list; it holds no language");
    return columns;
  }
  for (size_t place = 0; place < it->size(); ++place) {
    const Json& code = (*it)[place];
    if (code.is_string() && !code.get<std::string>().empty()) {
      columns.codes.push_back(code.get<std::string>());
      columns.places.push_back(place);
    } else {
      Fault("sheet \"" + name + "\" has a language code that is not a name: " +
            JsonUtility::Describe(code) + "; its column is left out");
    }
  }
  return columns;
}

// The column whose text fills the gaps of a row: "EN", else the first.
size_t FallbackColumn(const std::vector<std::string>& codes) {
  // The comparison ignores case, so a column written "en" also counts. For an empty list the
  // result is still 0, which is not a valid index; the caller checks it against the size.
  for (size_t i = 0; i < codes.size(); ++i)
    if (LocalizationLanguageCode::Normalized(codes[i]) ==
        LocalizationLanguageCode::englishLanguageCode)
      return i;
  return 0;
}

std::optional<LocalizationRow> ReadRow(const Json& row, const Columns& columns,
                                       const std::string& sheet, size_t index) {
  const std::vector<std::string>& codes = columns.codes;
  const auto key = row.is_object() ? row.find("key") : row.end();
  // The object test comes first, so the key is only looked at when the row can hold one. An empty
  // key is refused like an absent one.
  if (!row.is_object() || key == row.end() || !key->is_string() ||
      key->get<std::string>().empty()) {
    Fault("row " + std::to_string(index + 1) + " of sheet \"" + sheet +
          "\" has no key; it is left out");
    return std::nullopt;
  }
  LocalizationRow out{key->get<std::string>(), std::vector<std::string>(codes.size())};
  const auto texts = row.find("translations");
  const bool list = texts != row.end() && texts->is_array();
  // Marks the texts that came from the file itself, so that the filling below touches only the
  // gaps.
  std::vector<bool> present(codes.size(), false);
  for (size_t i = 0; i < codes.size(); ++i) {
    if (!list || columns.places[i] >= texts->size()) continue;
    const Json& text = (*texts)[columns.places[i]];
    if (!text.is_string() || text.get<std::string>().empty()) continue;
    out.translations[i] = text.get<std::string>();
    present[i] = true;
  }
  // Measured from the last kept place, not from the number of kept codes: with places 0 and 2,
  // three texts are accepted and a fourth is reported.
  if (list && texts->size() > (columns.places.empty() ? 0 : columns.places.back() + 1))
    Fault("the key \"" + out.key + "\" has more texts than sheet \"" + sheet +
          "\" has languages; the extra ones are left out");
  const size_t preferred = FallbackColumn(codes);
  std::string fill;
  // The size check matters when the sheet has no columns, since `preferred` is then 0 with nothing
  // behind it.
  if (preferred < codes.size() && present[preferred]) fill = out.translations[preferred];
  // Runs only while no fill was found. With columns "DE", "EN", "FR" and a text in "FR" alone, the
  // "FR" text fills the other two.
  for (size_t i = 0; fill.empty() && i < codes.size(); ++i)
    if (present[i]) fill = out.translations[i];
  for (size_t i = 0; i < codes.size(); ++i) {
    if (present[i]) continue;
    Fault("the key \"" + out.key + "\" has no text in the column \"" + codes[i] + "\"" +
          (fill.empty() ? "; it stays blank" : "; another language's text is shown"));
    out.translations[i] = fill;
  }
  return out;
}

LocalizationSheet ReadSheet(const Json& sheet, size_t index) {
  LocalizationSheet out;
  // Until a name is read the sheet goes by its position counted from 1, so the first is "#1" in
  // the error lines.
  out.name = std::string("#").append(std::to_string(index + 1));
  if (!sheet.is_object()) {
    Fault("sheet " + out.name + " is not an object; it holds nothing");
    return out;
  }
  if (const auto name = sheet.find("name"); name != sheet.end() && name->is_string())
    out.name = name->get<std::string>();
  const Columns columns = ReadCodes(sheet, out.name);
  out.languageCodes = columns.codes;
  const auto rows = sheet.find("translationRows");
  if (rows == sheet.end() || !rows->is_array()) {
    Fault("sheet \"" + out.name + "\" has no \"translationRows\" list; it holds no text");
    return out;
  }
  for (size_t i = 0; i < rows->size(); ++i)
    if (std::optional<LocalizationRow> row = ReadRow((*rows)[i], columns, out.name, i))
      out.translationRows.push_back(std::move(*row));
  return out;
}

}  // namespace

// Checks the selected index and the sheet list separately, so a fault in the index still lets the
// sheets load.
LocalizationData ReadLocalizationData(const std::string& text) {
  LocalizationData data;
  const std::optional<Json> json = JsonUtility::Parse(text, "the localisation dataset");
  if (!json || !json->is_object()) {
    Fault("the dataset holds no object; every text is blank");
    return data;
  }
  const auto index = json->find("selectedSheetIndex");
  // The clamp is done in 64 bits before the narrowing cast: 5000000000 becomes 2147483647 and -7
  // becomes -1.
  if (index != json->end() && index->is_number_integer())
    // Beyond the sheets there are reads as the last one; any negative as none.
    data.selectedSheetIndex = static_cast<int>(
        std::clamp<int64_t>(index->get<int64_t>(), -1, std::numeric_limits<int>::max()));
  else
    Fault("the dataset has no whole \"selectedSheetIndex\"; no sheet is selected");
  const auto sheets = json->find("sheetVersions");
  if (sheets == json->end() || !sheets->is_array()) {
    Fault("the dataset has no \"sheetVersions\" list; every text is blank");
    return data;
  }
  // A faulty sheet still takes its slot, which keeps the later sheets at the positions the
  // selected index refers to.
  for (size_t i = 0; i < sheets->size(); ++i)
    data.sheetVersions.push_back(ReadSheet((*sheets)[i], i));
  return data;
}

LocalizationData LoadLocalizationData() {
  const std::optional<std::string> text = Assets::ReadText(kLocalizationDataFile);
  if (!text) {
    Fault(std::string("the dataset ") + kLocalizationDataFile +
          " cannot be read; every text is blank");
    return {};
  }
  return ReadLocalizationData(*text);
}

}  // namespace dh
