#pragma once
// Reads a remote configuration object field by field. A remote value that is
// of the wrong type, unparsable text or below a field's obvious lower bound
// keeps the field's construction default and is logged as a warning naming
// class, field and value: a broken server entry must never reach the game.

#include <functional>
#include <optional>
#include <string>

#include "kernel/remote_config.h"
#include "platform/engine/json.h"

namespace dh {

// The raw remote value of `className`.`field`, or nothing when there is none.
using RemoteValueSource =
    std::function<std::optional<Json>(const std::string& className, const std::string& field)>;

namespace remote {
// Each returns false (and logs why) when `remote` does not fit; `value` is
// then left as it was.
bool Read(const char* className, const char* field, const Json& remote, bool& value);
bool Read(const char* className, const char* field, const Json& remote, int32_t& value,
          std::optional<double> lowerBound);
bool Read(const char* className, const char* field, const Json& remote, float& value,
          std::optional<double> lowerBound);
bool Read(const char* className, const char* field, const Json& remote,
          std::optional<std::vector<int32_t>>& value, std::optional<double> lowerBound);
}  // namespace remote

// A newly constructed `Config` with every remote value that fits.
template <class Config>
Config ReadRemoteConfig(const RemoteValueSource& source) {
  Config config{};
  if (!source) return config;
  auto field = [&](const char* name, auto& value, std::optional<double> lowerBound = {}) {
    const std::optional<Json> remote = source(Config::kClassName, name);
    if (!remote || remote->is_null()) return;  // no remote value: the default stays
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>) {
      (void)lowerBound;
      remote::Read(Config::kClassName, name, *remote, value);
    } else {
      remote::Read(Config::kClassName, name, *remote, value, lowerBound);
    }
  };
  config.Fields(field);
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
