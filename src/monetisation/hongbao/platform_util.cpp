/*
 * Requests the game configuration and serves its parameters by key. An answer empties the cache,
 * opens lookups and then runs the waiting callback, in that order, so the callback can read values
 * at once. GetGameParamValue fills the cache from the SDK as keys are asked for.
 */
#include "monetisation/hongbao/platform_util.h"

#include <utility>

#include "monetisation/game_config_requests.h"
#include "platform/engine/log.h"
#include "platform/sdk/channel_sdk.h"

namespace dh {
namespace {

constexpr const char* kLogPrefix = "@@@@@@@@@@@@@@@@@@ GetGameParamValue(";

// Text such as " 1\n" becomes "1", which matters to callers that compare exactly; text of blanks
// alone becomes empty.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void PlatformUtil::GetGameConfigs(Callback callback, int version) {
  _cbGetGameParams = std::move(callback);
  // Cleared before the request goes out, so an answer that arrives within the call is not undone.
  _isGameParamsGot = false;
  GameConfigRequests::Request(version, [](bool result) { OnAnswer(result); });
}

void PlatformUtil::OnAnswer(bool result) {
  GameConfigs.clear();
  _isGameParamsGot = true;
  // Each request's caller hears one answer; the callback may ask again.
  if (Callback callback = std::exchange(_cbGetGameParams, nullptr)) callback(result);
}

std::string PlatformUtil::GetGameParamValue(const std::string& key, const std::string& defValue) {
  // Before an answer the default is returned without being cached, so it cannot hide the real
  // value later.
  if (!_isGameParamsGot) return defValue;
  if (auto it = GameConfigs.find(key); it != GameConfigs.end()) {
    Log::Info(kLogPrefix + key + "): value=" + it->second + " ");
    return it->second;
  }
  const ChannelSdk* sdk = ChannelSdk::Get();
  const std::string value = Trim(sdk ? sdk->GameParam(key) : "");
  if (value.empty()) {
    Log::Info(kLogPrefix + key + "): getValue=" + value + ", set to defaultValue=" + defValue +
              " ");
    // The default is cached as well: once a missing key was asked for with "0", a later call with
    // "1" still gets "0" until the cache is cleared.
    GameConfigs[key] = defValue;
    return defValue;
  }
  Log::Info(kLogPrefix + key + "): getValue=" + value + " ");
  GameConfigs[key] = value;
  return value;
}

void PlatformUtil::Reset() {
  _isGameParamsGot = false;
  _cbGetGameParams = nullptr;
  GameConfigs.clear();
}

}  // namespace dh
