/*
 * Feeds ReadRemoteConfig with raw values from the installed publishing SDK, one class and field at
 * a time, and logs what the table reader found wrong with them, one warning per problem.
 */
#include "kernel/remote_config_reader.h"

#include "platform/engine/log.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {

void remote::LogProblems(const char* className, const char* field, const Json& value,
                         std::span<const table::Problem> problems) {
  for (const table::Problem& problem : problems)
    Log::Warning(std::string("Remote configuration ") + className + "." + field + " = " +
                 JsonUtility::Describe(value) + ": " + table::Describe(problem) + "; " +
                 table::Consequence(problem.outcome));
}

RemoteValueSource PublishingSdkValues() {
  // Looked up at each read: without an installed SDK every class keeps its defaults.
  return [](const std::string& className, const std::string& field) -> std::optional<Json> {
    if (const PublishingSdk* sdk = PublishingSdk::Get())
      return sdk->RemoteConfigValue(className, field);
    // An empty result makes ReadRemoteConfig skip the field, so its default stays without a
    // warning.
    return std::nullopt;
  };
}

}  // namespace dh
