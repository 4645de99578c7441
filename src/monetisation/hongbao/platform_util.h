#pragma once
// Reads the channel's server parameters for the red envelopes. Requests go
// through GameConfigRequests, so a request of the channel bridge made while
// this one waits does not take its answer away. A second request here
// replaces the first one's callback. Values read since the last answer are
// cached; every read after an answer is one information line.

#include <functional>
#include <map>
#include <string>

namespace dh {

class PlatformUtil {
 public:
  using Callback = std::function<void(bool got)>;

  // The last request has been answered.
  static bool IsGameParamsGot() { return _isGameParamsGot; }
  // Asks the channel SDK for the game configuration of `version`; `callback`
  // runs with the answer's success when it comes.
  static void GetGameConfigs(Callback callback, int version);
  // The parameter `key`, trimmed; `defValue` before any answer and when the
  // channel has none (or only white space) for it.
  static std::string GetGameParamValue(const std::string& key, const std::string& defValue);

  // Back to a fresh process: nothing asked, nothing cached.
  static void Reset();

 private:
  static void OnAnswer(bool result);

  static inline bool _isGameParamsGot = false;
  static inline Callback _cbGetGameParams;
  static inline std::map<std::string, std::string> GameConfigs;
};

}  // namespace dh
