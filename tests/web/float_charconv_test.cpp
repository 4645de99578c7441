// The browser build's floating-point to_chars and from_chars (for a C++
// library without them) against the standard library's own, here: the same
// text for random floats and doubles, the same value read back, and the same
// verdict on texts at the edges of the general format.

#include "float_charconv.h"

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

template <class T>
void ExpectSameAsStandard(T value) {
  char standard[64], ours[64];
  const auto a = std::to_chars(standard, standard + sizeof standard, value);
  const auto b = float_charconv::ToChars(ours, ours + sizeof ours, value);
  const std::string text(standard, a.ptr);
  ASSERT_EQ(text, std::string(ours, b.ptr));
  T read{}, expected{};
  const auto c = std::from_chars(text.data(), text.data() + text.size(), expected);
  const auto d = float_charconv::FromChars(text.data(), text.data() + text.size(), read);
  ASSERT_EQ(c.ptr, d.ptr) << text;
  ASSERT_EQ(c.ec, d.ec) << text;
  ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
}

TEST(FloatCharconvTest, WritesAndReadsEveryFloatAndDoubleAsTheStandardLibraryDoes) {
  std::mt19937_64 random(1);
  for (int i = 0; i < 100000; ++i) {
    const uint64_t bits = random();
    float f;
    double d;
    std::memcpy(&f, &bits, sizeof f);
    std::memcpy(&d, &bits, sizeof d);
    ExpectSameAsStandard(f);
    ExpectSameAsStandard(d);
  }
  for (float f : {0.1f, 100000.0f, 1234567.0f, 0.0001f, 1e-5f, 20.0f, 56.5f, 1e10f, -0.0f})
    ExpectSameAsStandard(f);
  for (double d : {0.1, 1e21, 1e22, 5e-324, 0.3, 2.5}) ExpectSameAsStandard(d);
}

TEST(FloatCharconvTest, ReadsOnlyTheGeneralFormat) {
  for (const char* text : {"+1", " 1", "1e", "1e+", ".5", "5.", ".", "-", "inf", "-Infinity", "nan",
                           "0x10", "1e400", "1e-400", "12abc", "-0", "3.25e2x", ""}) {
    SCOPED_TRACE(text);
    double standard = 7, ours = 7;
    const char* end = text + std::strlen(text);
    const auto a = std::from_chars(text, end, standard);
    const auto b = float_charconv::FromChars(text, end, ours);
    EXPECT_EQ(a.ptr, b.ptr);
    EXPECT_EQ(a.ec, b.ec);
    if (a.ec == std::errc()) {
      EXPECT_EQ(std::memcmp(&standard, &ours, sizeof ours), 0);
    }
  }
}

}  // namespace
