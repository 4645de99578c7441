#pragma once
// The localisation dataset as a file a translator can edit: JSON, one sheet
// per entry of "sheetVersions", each with its column codes and one row per
// key whose texts follow the columns' order:
//
//   {"selectedSheetIndex": 0,
//    "sheetVersions": [{"name": "Main", "languageCodes": ["EN", "ZH-CN"],
//                       "translationRows": [{"key": "Generic_Play",
//                                            "translations": ["Play", "开始"]}]}]}

#include <string>

#include "kernel/localization/localization_data.h"

namespace dh {

// The shipped dataset ("LocData"), relative to the assets.
inline constexpr const char* kLocalizationDataFile = "localization/LocData.json";

// Reads a dataset. Each fault of the data is one error line and keeps the
// rest: a row without a key is left out; a text missing in a column (absent,
// not text or empty) is filled from the "EN" column, else the first column
// that has one.
LocalizationData ReadLocalizationData(const std::string& text);
// The shipped dataset; an unreadable file gives an empty one (error line).
LocalizationData LoadLocalizationData();

}  // namespace dh
