// The rich-text subset of interface and world texts.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/text.h"

namespace dh {
namespace {

// Runs written compactly: "text" plain, then @b bold, @i italic, @40 a size,
// @#rrggbb a colour; "[3]" a sprite.
std::vector<std::string> Describe(const std::vector<TextRun>& runs) {
  std::vector<std::string> out;
  for (const TextRun& run : runs) {
    // A sprite is known either by index or by name; a negative index means the name is to be used.
    if (run.IsSprite()) {
      std::string sprite(1, '[');
      sprite.append(run.SpriteIndex >= 0 ? std::to_string(run.SpriteIndex) : run.SpriteName);
      sprite.push_back(']');
      out.push_back(sprite);
      continue;
    }
    std::string text = run.Text;
    if (run.Bold) text.append("@b");
    if (run.Italic) text.append("@i");
    // A size of 0 means that no size tag applies, so nothing is written for it.
    if (run.Size > 0) text.append("@").append(std::to_string(static_cast<int>(run.Size)));
    if (run.Color) {
      char hex[8];
      // Channels run from 0 to 1, and adding 0.5 before the cast rounds to the nearest byte. Alpha
      // is left out of the text, so #00ff0080 reads as 00ff00 here and alpha gets its own check in
      // the test below.
      std::snprintf(hex, sizeof hex, "%02x%02x%02x", static_cast<int>(run.Color->r * 255 + 0.5f),
                    static_cast<int>(run.Color->g * 255 + 0.5f),
                    static_cast<int>(run.Color->b * 255 + 0.5f));
      text.append("@#").append(hex);
    }
    out.push_back(text);
  }
  return out;
}

TEST(RichText, ParsesColourTagsAndInlineSprites) {
  struct Case {
    const char* markup;
    std::vector<std::string> runs;
  };
  // Closing a colour returns to the one around it, so z is red again after the blue y. Three-digit
  // colours double each digit: F80 becomes ff8800. An opening tag with a bad value stays as text,
  // but its closing tag still vanishes, as a stray closing tag does.
  const Case cases[] = {
      {"plain", {"plain"}},
      {"+25 <sprite index= 0>", {"+25 ", "[0]"}},
      {"<sprite=2>x<sprite name=\"gem\">", {"[2]", "x", "[gem]"}},
      {"a<color=#FF0000>red</color>b", {"a", "red@#ff0000", "b"}},
      {"<color=#00ff0080>half</color>", {"half@#00ff00"}},
      {"<color=#F80>short</color>", {"short@#ff8800"}},
      {"<color=red>x<color=\"blue\">y</color>z</color>", {"x@#ff0000", "y@#0000ff", "z@#ff0000"}},
      {"<color=#ZZZZZZ>bad</color>", {"<color=#ZZZZZZ>bad"}},  // not a colour: shown as written
      {"1 < 2 <u>under</u>", {"1 < 2 <u>under</u>"}},          // unknown tags stay text
      {"<b>A<size=40>B</size></b><i>C</i></b>", {"A@b", "B@b@40", "C@i"}},
      {"<size=big>x</size>", {"<size=big>x"}},
      {"open <sprite index=", {"open <sprite index="}},
      {"stray</color>end", {"strayend"}},
      {"<sprite index=-1>", {"<sprite index=-1>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.markup)), c.runs) << c.markup;
  // The last two digits are alpha: hexadecimal 80 is 128, so 128 / 255.
  EXPECT_EQ(RichText::Parse("<color=#FF000080>x")[0].Color->a, 128.0f / 255.0f);
  // Plain drops the sprite along with the tags, but the space before it stays.
  EXPECT_EQ(RichText::Plain("<color=red>12</color> <sprite index= 0>k"), "12 k");
}

TEST(RichText, TextsReparseOnlyAfterAChangeAndPlainModeKeepsMarkup) {
  TextBody text;
  text.SetText("<color=red>A</color>");
  ASSERT_EQ(text.Runs().size(), 1u);
  EXPECT_TRUE(text.Runs()[0].Color.has_value());
  // SetText is not called again, so switching the mode must itself count as a change; runs kept
  // from the first parse would still be red.
  text.SetRichTextEnabled(false);
  ASSERT_EQ(text.Runs().size(), 1u);
  EXPECT_EQ(text.Runs()[0].Text, "<color=red>A</color>");
  EXPECT_FALSE(text.Runs()[0].Color.has_value());
  text.SetRightToLeft(true);
  EXPECT_TRUE(text.RightToLeft());
}

}  // namespace
}  // namespace dh
