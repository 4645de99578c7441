/*
 * Reads flags, numbers and text out of JSON values, and records a problem with path and
 * expectation whenever a value does not fit. A read that fails returns false and leaves the
 * caller's variable untouched, so a default already in it survives. Numbers and flags written as
 * text, and text given as a bare number or flag, pass only under the loose scalars option. The
 * collected problems stay in the reader, and LogProblems writes them out as one message each.
 */
#include "platform/engine/table_reader.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace dh::table {
namespace {

// Returns a view into the caller's text, which has to outlive it.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A bound as a reader would write it: whole numbers without a fraction.
std::string NumberText(double number) {
  // Below 1e15 a whole double is exact and fits a long long, so 3.0 becomes "3"; 0.5 goes through
  // %g and stays "0.5".
  if (number == std::floor(number) && std::abs(number) < 1e15)
    return std::to_string(static_cast<long long>(number));
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

std::string RangeText(const Range& range) {
  // An infinite bound means that side is open and is left out: 0 to infinity gives " from 0".
  const bool hasMin = std::isfinite(range.min);
  const bool hasMax = std::isfinite(range.max);
  if (hasMin && hasMax) return " from " + NumberText(range.min) + " to " + NumberText(range.max);
  if (hasMin) return " from " + NumberText(range.min);
  if (hasMax) return " up to " + NumberText(range.max);
  return "";
}

std::string LengthText(const Length& length, const char* unit) {
  // The largest size_t stands for no upper limit. With the unit "values", 3 to 3 gives " of
  // exactly 3 values", 2 to 4 gives " of 2 to 4 values", and a minimum of 1 alone gives " of 1 or
  // more values".
  const bool hasMax = length.max != std::numeric_limits<size_t>::max();
  if (hasMax && length.min == length.max)
    return " of exactly " + std::to_string(length.min) + " " + unit;
  if (hasMax)
    return " of " + std::to_string(length.min) + " to " + std::to_string(length.max) + " " + unit;
  if (length.min > 0) return " of " + std::to_string(length.min) + " or more " + unit;
  return "";
}

// A number written as text, as configuration back ends deliver them.
std::optional<double> NumberInText(const std::string& text) {
  const std::string_view trimmed = Trimmed(text);
  double number = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [stop, ec] = std::from_chars(trimmed.data(), end, number);
  // The whole text has to be a number: " 12 " gives 12, but "12px" stops at the p and is refused.
  if (trimmed.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return number;
}

std::optional<bool> FlagInText(const std::string& text) {
  std::string word(Trimmed(text));
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

}  // namespace

std::string Child(const std::string& path, const std::string& key) {
  std::string step = path + "/";
  // Escapes as JSON Pointer does, one character at a time so an added ~ is not escaped again: key
  // a/b~c becomes a~1b~0c.
  for (char c : key) step += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return step;
}

std::string Child(const std::string& path, size_t index) {
  return path + "/" + std::to_string(index);
}

const char* Consequence(Outcome outcome) {
  switch (outcome) {
    case Outcome::KeepsDefault: return "the default stays";
    case Outcome::ListKeepsDefault: return "the whole list keeps its default";
    case Outcome::LeftOut: return "left out";
    case Outcome::Ignored: return "ignored";
  }
  return "";
}

std::string Describe(const Problem& problem) {
  return problem.path.empty() ? problem.message : problem.path + ": " + problem.message;
}

namespace detail {

std::string Expectation(const std::string& kind, const std::optional<Range>& range,
                        const std::optional<Length>& length) {
  // For the kind "a list", a length of exactly 3 and a range of 0 to 1 this gives "a list of
  // exactly 3 values, each from 0 to 1".
  std::string text = kind;
  if (length) text += LengthText(*length, "values");
  if (range) text += (length ? ", each" : "") + RangeText(*range);
  return text;
}

}  // namespace detail

void Reader::Report(std::string path, std::string message, Outcome outcome) {
  _problems.push_back({std::move(path), std::move(message), outcome});
}

void Reader::LogProblems(const std::string& source, LogLevel level) const {
  for (const Problem& problem : _problems)
    Log::Write(level, source + ": " + Describe(problem) + "; " + Consequence(problem.outcome));
}

void Reader::WrongValue(const std::string& path, const std::string& expected, const Json& json) {
  Report(path, "expected " + expected + ", got " + JsonUtility::Describe(json));
}

bool Reader::ReadFlag(const Json& json, const std::string& path, bool& value) {
  if (json.is_boolean()) {
    value = json.get<bool>();
    return true;
  }
  if (_options.looseScalars && json.is_string())
    if (const std::optional<bool> flag = FlagInText(json.get_ref<const std::string&>())) {
      value = *flag;
      return true;
    }
  WrongValue(path, "true or false", json);
  return false;
}

bool Reader::ReadNumber(const Json& json, const std::string& path, double& value, bool whole,
                        double typeMin, double typeMax, const std::optional<Range>& range) {
  const char* kind = whole ? "a whole number" : "a number";
  std::optional<double> number;
  if (json.is_number())
    number = json.get<double>();
  else if (_options.looseScalars && json.is_string())
    number = NumberInText(json.get_ref<const std::string&>());
  // Has to come before the range test: NaN compares false with both bounds and would pass it. A
  // whole-number field refuses 2.5 here.
  if (!number || !std::isfinite(*number) || (whole && *number != std::floor(*number))) {
    WrongValue(path, detail::Expectation(kind, range, std::nullopt), json);
    return false;
  }
  // The field's own range is named when the value breaks it, else the type's.
  const auto outside = [&](const Range& r) { return *number < r.min || *number > r.max; };
  const Range typeRange{typeMin, typeMax};
  // With a type range of 0 to 255 and a field range of 0 to 100, 300 is reported against 0 to 100;
  // without a field range, against 0 to 255.
  if (const Range* broken = range && outside(*range) ? &*range
                            : outside(typeRange)     ? &typeRange
                                                     : nullptr) {
    WrongValue(path, detail::Expectation(kind, *broken, std::nullopt), json);
    return false;
  }
  value = *number;
  return true;
}

bool Reader::ReadText(const Json& json, const std::string& path, std::string& value,
                      const std::optional<Length>& length) {
  std::string text;
  if (json.is_string())
    text = json.get<std::string>();
  else if (_options.looseScalars && (json.is_number() || json.is_boolean()))
    text = DumpJson(json);
  else {
    WrongValue(path, "text" + (length ? LengthText(*length, "characters") : ""), json);
    return false;
  }
  // Checked after conversion, so a number accepted as text is measured by its written form.
  if (length && (text.size() < length->min || text.size() > length->max)) {
    WrongValue(path, "text" + LengthText(*length, "characters"), json);
    return false;
  }
  value = std::move(text);
  return true;
}

bool Reader::CheckLength(const Json& json, const std::string& path, size_t size, const char* kind,
                         const std::optional<Length>& length) {
  if (!length || (size >= length->min && size <= length->max)) return true;
  Report(path, "expected " + std::string(kind) + LengthText(*length, "values") + ", got " +
                   std::to_string(size) + (json.is_object() ? " members" : " values"));
  return false;
}

}  // namespace dh::table
