// Text layout and fonts of the windowed backend: rich text, alignment,
// wrapping, fallback faces; the letterbox and the window's pause rule. Needs
// the system fonts, not a display.

#include "engine/backends/sdl_gl/text_layout.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backends/sdl_gl/font_library.h"
#include "engine/backends/sdl_gl/letterbox.h"
#include "engine/backends/sdl_gl/window_presence.h"
#include "platform/engine/log.h"

namespace dh::sdl_gl {
namespace {

float Left(const TextLayout& l) {
  float x = 1e9f;
  for (const auto& g : l.glyphs) x = std::min(x, g.min.x);
  return x;
}
float Right(const TextLayout& l) {
  float x = -1e9f;
  for (const auto& g : l.glyphs) x = std::max(x, g.max.x);
  return x;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts = new FontLibrary(); }
  static void TearDownTestSuite() { delete fonts; }
  static FontLibrary* fonts;
};
FontLibrary* TextLayoutTest::fonts = nullptr;

TEST(RichTextTest, SplitsColourRunsSpritesAndKeepsUnknownTags) {
  const auto spans = ParseRichText(
      "a<color=#ff0000>b<color=yellow>c</color>d</color><sprite name=\"coin\"><b>e</b><x>",
      glm::vec4(1));
  ASSERT_EQ(spans.size(), 7u);
  EXPECT_EQ(spans[0].text, "a");
  EXPECT_EQ(spans[1].text, "b");
  EXPECT_EQ(spans[1].colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(spans[2].colour, glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(spans[3].text, "d");
  EXPECT_EQ(spans[3].colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(spans[4].sprite, "coin");
  EXPECT_TRUE(spans[5].bold);
  EXPECT_EQ(spans[6].text, "<x>");  // not a tag we know: drawn as written
  EXPECT_FALSE(spans[6].bold);
}

TEST(RichTextTest, MalformedTagsStayText) {
  for (const char* text : {"<color=#zz>a", "<size=big>a", "<sprite=>a", "a < b > c", "<color"}) {
    const auto spans = ParseRichText(text, glm::vec4(1));
    ASSERT_EQ(spans.size(), 1u) << text;
    EXPECT_EQ(spans[0].text, text);
  }
}

TEST_F(TextLayoutTest, AlignsLinesInTheRectangle) {
  TextStyle style;
  style.size = 30;
  const glm::vec2 rect{400, 100};
  style.align = TextAlign::Left;
  EXPECT_LT(Left(LayoutText(*fonts, "Level 12", style, rect, 1)), 5);
  style.align = TextAlign::Right;
  EXPECT_NEAR(Right(LayoutText(*fonts, "Level 12", style, rect, 1)), 400, 5);
  style.align = TextAlign::Center;
  const TextLayout centred = LayoutText(*fonts, "Level 12", style, rect, 1);
  EXPECT_NEAR((Left(centred) + Right(centred)) / 2, 200, 5);
  // Top alignment: the glyphs hang from the rectangle's top edge.
  float top = 0;
  for (const auto& g : centred.glyphs) top = std::max(top, g.max.y);
  EXPECT_GT(top, 100 - 30);
  EXPECT_LE(top, 100);
}

// The characters of a layout's glyphs, left to right.
std::u32string Visual(const TextLayout& layout) {
  std::u32string text;
  for (const auto& g : layout.glyphs) text.push_back(static_cast<char32_t>(g.character));
  return text;
}

TEST_F(TextLayoutTest, RightToLeftScriptsRunFromTheRightAndKeepNumbersInTheirOrder) {
  struct Case {
    const char* text;
    bool rightToLeft;     // the paragraph set right to left (else its first letter decides)
    std::u32string seen;  // the characters drawn, left to right
  };
  const Case cases[] = {
      {"אב", false, U"בא"},
      {"שלב 12", false, U"12בלש"},
      {"12 שלב", false, U"בלש12"},
      {"Level 12", true, U"Level12"},  // Latin in a right-to-left paragraph reads left to right
      {"ab", false, U"ab"},
      {"זה Drill!", false, U"!Drillהז"},
  };
  TextStyle style;
  for (const Case& c : cases) {
    style.rightToLeft = c.rightToLeft;
    EXPECT_TRUE(Visual(LayoutText(*fonts, c.text, style, {300, 50}, 1)) == c.seen) << c.text;
  }
  // Arabic runs right to left without being set so, its digits left to right.
  const TextLayout arabic = LayoutText(*fonts, "المستوى 12", style, {300, 50}, 1);
  EXPECT_EQ(arabic.missingGlyphs, 0);
  ASSERT_GE(arabic.glyphs.size(), 4u);
  EXPECT_EQ(arabic.glyphs[0].character, U'1');
  EXPECT_EQ(arabic.glyphs[1].character, U'2');
  EXPECT_EQ(arabic.glyphs.back().character, U'ا') << "the first letter is the rightmost";
  // A right-aligned right-to-left line ends at the right edge.
  style.align = TextAlign::Right;
  EXPECT_NEAR(Right(LayoutText(*fonts, "שחק", style, {300, 50}, 1)), 300, 4);
}

TEST_F(TextLayoutTest, ArabicLettersJoinAndHanCharactersTakeTheLanguagesForm) {
  const int arabic = fonts->FaceFor("default", "AR");
  const auto alone = fonts->Shape("ب", arabic, true, "ar");
  const auto joined = fonts->Shape("ببب", arabic, true, "ar");
  ASSERT_EQ(alone.size(), 1u);
  ASSERT_EQ(joined.size(), 3u);
  // In visual order: final, medial, initial forms, none of them the lone letter.
  EXPECT_NE(joined[0].glyph, joined[1].glyph);
  EXPECT_NE(joined[1].glyph, joined[2].glyph);
  for (const auto& g : joined) EXPECT_NE(g.glyph, alone[0].glyph);
  // 直 is written differently in Chinese and Japanese.
  const int chinese = fonts->FaceFor("default", "ZH-CN");
  const int japanese = fonts->FaceFor("default", "JA");
  EXPECT_NE(chinese, japanese);
  EXPECT_NE(fonts->Shape("直", chinese, false, "zh-cn")[0].glyph,
            fonts->Shape("直", japanese, false, "ja")[0].glyph);
  EXPECT_EQ(fonts->FaceFor("russian", "JA"), fonts->FaceId("russian")) << "a named face stays";
}

TEST_F(TextLayoutTest, ACharacterNoFaceHasIsCountedAndWarnedOnce) {
  std::vector<std::string> warnings;
  const int id = Log::Subscribe([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Warning) warnings.push_back(text);
  });
  TextStyle style;
  EXPECT_EQ(LayoutText(*fonts, "a\uE000b\uE000", style, {}, 1).missingGlyphs, 2);
  EXPECT_EQ(LayoutText(*fonts, "Уровень 5 金币 شحن", style, {}, 1).missingGlyphs, 0)
      << "other scripts come from their faces";
  Log::Unsubscribe(id);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("U+E000"), std::string::npos);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
  TextStyle style;
  style.size = 20;
  EXPECT_EQ(LayoutText(*fonts, "one two three four five six", style, {120, 200}, 1).lines, 3);
  const TextLayout chinese = LayoutText(*fonts, "这是一段很长的中文文本", style, {100, 200}, 1);
  EXPECT_EQ(chinese.lines, 3);
  EXPECT_EQ(chinese.glyphs.size(), 11u);
  EXPECT_LE(Right(chinese), 100.5f);
  style.wrap = false;
  EXPECT_EQ(LayoutText(*fonts, "one two three four five six", style, {120, 200}, 1).lines, 1);
  EXPECT_EQ(LayoutText(*fonts, "one\ntwo\n", style, {120, 200}, 1).lines, 3);
}

TEST_F(TextLayoutTest, ChineseAndCyrillicGlyphsGetAtlasImages) {
  TextStyle style;
  for (const char* font : {"default", "russian"}) {
    style.font = font;
    const TextLayout layout = LayoutText(*fonts, "金币 Уровень", style, {}, 1);
    EXPECT_EQ(layout.glyphs.size(), 9u) << font;  // the space draws nothing
    for (const auto& g : layout.glyphs) EXPECT_GT(g.max.x - g.min.x, 1) << font;
  }
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
  TextStyle style;
  style.size = 60;
  style.bestFit = true;
  style.minSize = 10;
  style.wrap = false;
  const TextLayout layout = LayoutText(*fonts, "A rather long caption", style, {200, 80}, 1);
  EXPECT_LT(layout.size, 60);
  EXPECT_LE(layout.extent.x, 200.5f);
  // Wrapping on, it takes a second line at a space but shrinks a word rather
  // than break it.
  style.wrap = true;
  EXPECT_EQ(LayoutText(*fonts, "Pièces gratuites", style, {200, 140}, 1).lines, 2);
  const TextLayout word = LayoutText(*fonts, "Gratis-Münzen", style, {150, 140}, 1);
  EXPECT_EQ(word.lines, 1);
  EXPECT_LE(word.extent.x, 150.5f);
}

TEST_F(TextLayoutTest, GlyphsLandOnWholeDrawablePixels) {
  TextStyle style;
  const float scale = 1.5f;  // a window 1.5 times the reference size
  for (const auto& g : LayoutText(*fonts, "Drill 金", style, {300, 60}, scale).glyphs) {
    EXPECT_FLOAT_EQ(g.min.x * scale, std::round(g.min.x * scale));
    EXPECT_FLOAT_EQ(g.max.y * scale, std::round(g.max.y * scale));
  }
}

TEST(FontLibraryTest, MissingFontWarnsOnceAndFallsBack) {
  std::vector<std::string> warnings;
  const int id = Log::Subscribe([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Warning) warnings.push_back(text);
  });
  FontLibrary fonts;
  EXPECT_FALSE(fonts.AddFace("fancy", "/nonexistent/fancy.ttf"));
  Log::Unsubscribe(id);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("fancy"), std::string::npos);
  EXPECT_EQ(fonts.FaceId("fancy"), fonts.FaceId("default"));
  TextStyle style;
  style.font = "fancy";
  EXPECT_EQ(LayoutText(fonts, "Still drawn", style, {}, 1).glyphs.size(), 10u);
}

TEST(LetterboxTest, FillsWindowsOfAPhonesShapeAndCentresOthersBetweenBars) {
  struct Case {
    int w, h;
    Letterbox expected;
  };
  const Case cases[] = {
      {720, 1280, {0, 0, 720, 1280, 1.0f, 720, 1280}},
      {1440, 2560, {0, 0, 1440, 2560, 2.0f, 720, 1280}},
      {1080, 2340, {0, 0, 1080, 2340, 1.5f, 720, 1560}},   // a tall phone: a taller frame
      {768, 1024, {0, 0, 768, 1024, 0.8f, 960, 1280}},     // a tablet: a wider frame
      {1280, 1280, {160, 0, 960, 1280, 1.0f, 960, 1280}},  // wider than a tablet: bars at the sides
      {720, 2000, {0, 160, 720, 1680, 1.0f, 720, 1680}},   // taller than 9:21: bars top and bottom
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::Fit(c.w, c.h);
    EXPECT_EQ(box.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(box.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(box.width, c.expected.width) << c.w << "x" << c.h;
    EXPECT_EQ(box.height, c.expected.height) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.scale, c.expected.scale) << c.w << "x" << c.h;
    EXPECT_EQ(box.frameWidth, c.expected.frameWidth) << c.w << "x" << c.h;
    EXPECT_EQ(box.frameHeight, c.expected.frameHeight) << c.w << "x" << c.h;
  }
}

TEST(LetterboxTest, MapsWindowPointsToInterfaceUnits) {
  // A high-DPI window of 640 x 640 units (1280 x 1280 drawable pixels): a
  // 960 x 1280 frame between bars 160 pixels wide.
  const Letterbox box = Letterbox::Fit(1280, 1280);
  EXPECT_EQ(box.WindowToReference({80, 640}, 2.0f, 1280), glm::vec2(0, 0));
  EXPECT_EQ(box.WindowToReference({560, 0}, 2.0f, 1280), glm::vec2(960, 1280));
  EXPECT_LT(box.WindowToReference({10, 300}, 2.0f, 1280).x, 0);  // on the bar
}

TEST(WindowPresenceTest, TheGameRunsOnlyWhileTheWindowIsShownAndFocused) {
  struct Step {
    uint8_t event;
    bool paused, changed;
  };
  const Step steps[] = {
      {SDL_WINDOWEVENT_MOVED, false, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, true, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false, true},
      {SDL_WINDOWEVENT_MINIMIZED, true, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, true, false},
      {SDL_WINDOWEVENT_RESTORED, true, false},  // back on screen, but not yet focused
      {SDL_WINDOWEVENT_FOCUS_GAINED, false, true},
      {SDL_WINDOWEVENT_HIDDEN, true, true},
      {SDL_WINDOWEVENT_SHOWN, false, true},
  };
  WindowPresence presence;
  EXPECT_FALSE(presence.Paused());
  for (const Step& step : steps) {
    EXPECT_EQ(presence.Apply(step.event), step.changed) << int(step.event);
    EXPECT_EQ(presence.Paused(), step.paused) << int(step.event);
  }
}

}  // namespace
}  // namespace dh::sdl_gl
