// Floating-point std::to_chars and std::from_chars (the plain and the
// general forms) for C++ libraries that lack them (libc++ before 14, as
// Emscripten 3.1.6 ships), built on the C library's printf and strtod in the
// "C" locale. to_chars gives the shortest text that reads back as the same
// value, fixed or scientific whichever is shorter (fixed on a tie), as the
// standard asks; from_chars reads what the standard's general format
// accepts: no leading blanks or '+', no hexadecimal.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace float_charconv {

template <class T>
T ReadBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
      if (ReadBack<T>(scientific) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    // "-d.ddde+XX": the sign, the significant digits and the exponent.
    const char* p = scientific;
    std::string sign;
    if (*p == '-') sign = *p++;
    std::string significant;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') significant += *p;
    const int exponent = std::atoi(p + 1);
    std::string sci(1, significant[0]);
    if (significant.size() > 1) sci.append(".").append(significant, 1, std::string::npos);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    sci += std::string("e") + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
    std::string fixed;
    const int count = static_cast<int>(significant.size());
    if (exponent < 0)
      fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + significant;
    else if (exponent >= count - 1) {  // a whole number: all of its exact digits
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
      fixed = whole;
    } else
      fixed = significant.substr(0, static_cast<size_t>(exponent) + 1) + "." +
              significant.substr(static_cast<size_t>(exponent) + 1);
    text = sign + (fixed.size() <= sci.size() ? fixed : sci);
  }
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// The length of the longest prefix in the general format, 0 for none.
inline size_t GeneralPrefix(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const auto word = [&](const char* lower) {
    const size_t n = std::strlen(lower);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != lower[i]) return false;
    return true;
  };
  if (word("infinity")) return static_cast<size_t>(p + 8 - first);
  if (word("inf")) return static_cast<size_t>(p + 3 - first);
  if (word("nan")) return static_cast<size_t>(p + 3 - first);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* start = p;
  while (p != last && digit(*p)) ++p;
  bool any = p != start;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && digit(*p)) ++p;
    any = any || p != fraction;
    if (!any) return 0;
  }
  if (!any) return 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    const char* exponent = e;
    while (e != last && digit(*e)) ++e;
    if (e != exponent) p = e;
  }
  return static_cast<size_t>(p - first);
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  const size_t length = GeneralPrefix(first, last);
  if (length == 0) return {first, std::errc::invalid_argument};
  const std::string text(first, length);
  errno = 0;
  char* end = nullptr;
  const T read = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                            : static_cast<T>(std::strtod(text.c_str(), &end));
  // strtod reports ERANGE for subnormal results too; only a value beyond the
  // type's range (infinite, or lost to zero) is out of range.
  if (errno == ERANGE && (std::isinf(read) || read == 0))
    return {first + length, std::errc::result_out_of_range};
  value = read;
  return {first + length, std::errc()};
}

}  // namespace float_charconv
