// The localisation dataset and its selected sheet in lookup form.
#include "fuzz_target.h"
#include "kernel/localization/localization_file.h"

void FuzzOne(const std::string& input) {
  const dh::LocalizationData data = dh::ReadLocalizationData(input);
  if (const dh::LocalizationSheet* sheet = data.SelectedSheet()) sheet->GetLocalizationSet();
}
