#pragma once
// Reads a remote configuration object field by field through the table
// reader. A remote value that is of the wrong type, unparsable text or
// outside its field's range keeps the field's construction default and is
// logged as a warning naming class, field and value: a broken server entry
// must never reach the game. Numbers and flags written as text are read, as
// configuration back ends often deliver every value as text.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "kernel/remote_config.h"
#include "platform/engine/json.h"
#include "platform/engine/table_reader.h"

namespace dh {

// The raw remote value of `className`.`field`, or nothing when there is none.
using RemoteValueSource =
    std::function<std::optional<Json>(const std::string& className, const std::string& field)>;

namespace remote {
// One warning per problem of `value`:
// "Remote configuration Class.field = value: what is wrong; the default stays".
void LogProblems(const char* className, const char* field, const Json& value,
                 std::span<const table::Problem> problems);
}  // namespace remote

// A newly constructed `Config` with every remote value that fits.
template <class Config>
Config ReadRemoteConfig(const RemoteValueSource& source) {
  Config config{};
  if (!source) return config;
  config.Fields([&](const char* name, auto& value, const auto&... rules) {
    const std::optional<Json> remote = source(Config::kClassName, name);
    if (!remote || remote->is_null()) return;  // no remote value: the default stays
    table::Reader reader({.looseScalars = true});
    reader.Read(*remote, "", value, rules...);
    remote::LogProblems(Config::kClassName, name, *remote, reader.Problems());
  });
  return config;
}

// The values of the installed publishing SDK; none when no SDK is installed.
RemoteValueSource PublishingSdkValues();

// `Config` as the installed publishing SDK configures it (the defaults
// without one). The ad pacing reads CustomAdsConfig this way.
template <class Config>
Config FetchRemoteConfig() {
  return ReadRemoteConfig<Config>(PublishingSdkValues());
}

}  // namespace dh
