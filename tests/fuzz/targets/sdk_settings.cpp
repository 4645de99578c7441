// The SDK stand-ins' settings: a whole settings file when the input is JSON,
// else one "KEY VALUE" change as --sdk-set and the scenario runner make it.
#include "fuzz_target.h"
#include "sdk/settings.h"

void FuzzOne(const std::string& input) {
  if (const std::optional<dh::Json> file = dh::JsonUtility::Parse(input, "fuzz")) {
    std::vector<dh::sdk::SettingsProblem> problems;
    dh::sdk::ReadSettings(*file, problems);
    dh::Json document = dh::sdk::BuiltInDocument();
    dh::sdk::LayOver(document, *file);
    dh::sdk::ReadSettings(document, problems);
    return;
  }
  const size_t blank = input.find(' ');
  dh::Json document = dh::sdk::BuiltInDocument();
  dh::sdk::ApplySetting(document, input.substr(0, blank),
                        blank == std::string::npos ? "" : input.substr(blank + 1));
}
