#include "kernel/remote_config_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {
namespace remote {
namespace {

// Why a remote value was refused, or empty when it fits.
using Problem = std::string;

void Refuse(const char* className, const char* field, const Json& remote, const Problem& why) {
  Log::Warning(std::string("Remote configuration ") + className + "." + field + " = " +
               JsonUtility::Describe(remote) + " " + why + "; the default stays");
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A number, or a text that holds nothing but one (servers often send text).
Problem ToNumber(const Json& remote, double& number) {
  if (remote.is_number()) {
    number = remote.get<double>();
    return {};
  }
  if (!remote.is_string()) return "is not a number";
  const std::string_view text = Trimmed(remote.get_ref<const std::string&>());
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(number))
    return "cannot be read as a number";
  return {};
}

Problem CheckBound(double number, std::optional<double> lowerBound) {
  if (lowerBound && number < *lowerBound) return "is below " + Json(*lowerBound).dump();
  return {};
}

Problem ToInt(const Json& remote, std::optional<double> lowerBound, int32_t& value) {
  double number = 0;
  if (Problem why = ToNumber(remote, number); !why.empty()) return why;
  if (number != std::floor(number)) return "is not a whole number";
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    return "is out of the 32-bit range";
  if (Problem why = CheckBound(number, lowerBound); !why.empty()) return why;
  value = static_cast<int32_t>(number);
  return {};
}

}  // namespace

bool Read(const char* className, const char* field, const Json& remote, bool& value) {
  if (remote.is_boolean()) {
    value = remote.get<bool>();
    return true;
  }
  if (remote.is_string()) {
    std::string text(Trimmed(remote.get_ref<const std::string&>()));
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true" || text == "false") {
      value = text == "true";
      return true;
    }
    Refuse(className, field, remote, "cannot be read as true or false");
    return false;
  }
  Refuse(className, field, remote, "is not true or false");
  return false;
}

bool Read(const char* className, const char* field, const Json& remote, int32_t& value,
          std::optional<double> lowerBound) {
  if (Problem why = ToInt(remote, lowerBound, value); !why.empty()) {
    Refuse(className, field, remote, why);
    return false;
  }
  return true;
}

bool Read(const char* className, const char* field, const Json& remote, float& value,
          std::optional<double> lowerBound) {
  double number = 0;
  Problem why = ToNumber(remote, number);
  if (why.empty() && std::abs(number) > std::numeric_limits<float>::max())
    why = "is out of the 32-bit float range";
  if (why.empty()) why = CheckBound(number, lowerBound);
  if (!why.empty()) {
    Refuse(className, field, remote, why);
    return false;
  }
  value = static_cast<float>(number);
  return true;
}

bool Read(const char* className, const char* field, const Json& remote,
          std::optional<std::vector<int32_t>>& value, std::optional<double> lowerBound) {
  if (!remote.is_array()) {
    Refuse(className, field, remote, "is not a list of whole numbers");
    return false;
  }
  std::vector<int32_t> numbers(remote.size());
  for (size_t i = 0; i < remote.size(); ++i) {
    if (Problem why = ToInt(remote[i], lowerBound, numbers[i]); !why.empty()) {
      Refuse(className, field, remote,
             "has an element " + JsonUtility::Describe(remote[i]) + " that " + why);
      return false;
    }
  }
  value = std::move(numbers);
  return true;
}

}  // namespace remote

RemoteValueSource PublishingSdkValues() {
  // Looked up at each read: without an installed SDK every class keeps its defaults.
  return [](const std::string& className, const std::string& field) -> std::optional<Json> {
    if (const PublishingSdk* sdk = PublishingSdk::Get())
      return sdk->RemoteConfigValue(className, field);
    return std::nullopt;
  };
}

}  // namespace dh
