#include "kernel/text_extension.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kernel/localization/localization.h"
#include "platform/engine/text.h"

namespace dh {
namespace {

// Formats a float the way a fixed pattern such as "0.0" does: the float is
// first taken to 7 significant digits, then rounded half away from zero to
// `decimals` places. (Rounding the binary value directly would turn 1050 / 1000
// into 1.0, since 1.05f is slightly below 1.05.)
std::string FormatFixed(float value, int decimals) {
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.6e", std::fabs(static_cast<double>(value)));
  const int pointAt = std::atoi(scientific + 9) + 1;  // digits before the decimal point
  // The 7 significant digits, with zeros before them when the value is below 1.
  std::string digits(static_cast<size_t>(std::max(0, -pointAt + 1)), '0');
  digits += scientific[0];
  digits.append(scientific + 2, 6);
  const size_t kept = static_cast<size_t>(std::max(pointAt, 1) + decimals);
  digits.resize(std::max(digits.size(), kept + 1), '0');

  bool carry = digits[kept] >= '5';
  digits.resize(kept);
  for (size_t i = kept; carry && i-- > 0;) {
    carry = digits[i] == '9';
    digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
  }
  std::string text = carry ? "1" : "";
  text += digits.substr(0, kept - static_cast<size_t>(decimals));
  if (decimals > 0) text.append(".").append(digits, kept - static_cast<size_t>(decimals));
  const bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
  return std::string(negative ? "-" : "").append(text);
}

// The language's decimal separator in place of the point.
std::string Localized(std::string text) {
  const char separator = Localization::DecimalSeparator();
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

std::string Thousands(float value, bool wholeThousands) {
  return Localized(FormatFixed(value / 1000.0f, wholeThousands ? 0 : 1)) + "k";
}

}  // namespace

std::string TextExtension::DecimalText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

std::string TextExtension::NumberText(float value) {
  if (value > 1000.0f) return Thousands(value, !(std::fmod(value, 1000.0f) > 0.0f));
  return Localized(DecimalText(value));
}

std::string TextExtension::TextNumber(int32_t value) {
  if (value > 1000) return Thousands(static_cast<float>(value), value % 1000 == 0);
  return std::to_string(value);
}

void TextExtension::SetNumberText(Text* text, float value, bool /*needDollar*/) {
  if (text) text->SetText(NumberText(value));
}

void TextExtension::SetNumberRichText(Text* text, int32_t value, bool /*needDollar*/) {
  if (text) text->SetText(TextNumber(value));
}

void TextExtension::SetNumberWorldText(TextMesh* text, int32_t value, bool /*needDollar*/) {
  if (text) text->SetText(TextNumber(value));
}

}  // namespace dh
