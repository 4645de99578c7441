// Money and price formatting.

#include "kernel/text_extension.h"

#include <tuple>

#include <gtest/gtest.h>

#include "kernel/localization/localization.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui.h"
#include "support/test_engine.h"

namespace dh {
namespace {

using test::EngineTest;

// Checks the number texts for ints and floats, then the writers that put them into labels. Up to
// 1000 a value is written in full; above that it is divided by 1000 and marked k, with one decimal
// unless it is a whole multiple. The language decides the decimal separator and is process-wide,
// so tests that start one reset it at the end to keep it from reaching later tests.
struct NumberCase {
  int32_t value;
  const char* text;
};

TEST(TextExtension, WritesThousandsAboveOneThousand) {
  // 1999 becomes 1.999 and rounds to "2.0k", keeping its decimal because it is not a whole
  // multiple, while 2000 gives "2k". -5000 lies below the threshold and stays in full.
  const NumberCase cases[] = {
      {0, "0"},       {999, "999"},      {1000, "1000"},   {1001, "1.0k"},
      {1500, "1.5k"}, {2000, "2k"},      {1999, "2.0k"},   {1050, "1.1k"},
      {1949, "1.9k"}, {99950, "100.0k"}, {250000, "250k"}, {-5000, "-5000"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(TextExtension::TextNumber(c.value), c.text) << c.value;
    EXPECT_EQ(TextExtension::NumberText(static_cast<float>(c.value)), c.text) << c.value;
  }
}

TEST(TextExtension, FloatsBelowTheThresholdKeepTheirDefaultText) {
  EXPECT_EQ(TextExtension::NumberText(12.5f), "12.5");
  EXPECT_EQ(TextExtension::NumberText(0.1f + 0.2f), "0.3");
  EXPECT_EQ(TextExtension::NumberText(1000.0f), "1000");
  // A fraction above a whole thousand is not a whole multiple of 1000.
  EXPECT_EQ(TextExtension::NumberText(2000.5f), "2.0k");
}

// Statistics and the log carry floats in this text, in every language.
TEST_F(EngineTest, DecimalTextIsSevenSignificantDigitsWithAPoint) {
  // RU writes a decimal comma in the player's number texts, so a point in the results below shows
  // that DecimalText ignores the language.
  const LocalizationSheet sheet{"Test", {"RU"}, {}};
  Localization::Start(LocalizationData{0, {sheet}}, "RU");
  const std::pair<float, const char*> cases[] = {
      {32.500004f, "32.5"}, {40.516666f, "40.51667"}, {18.5f, "18.5"},
      {3.0f, "3"},          {0.1f + 0.2f, "0.3"},     {1234567.9f, "1234568"},
  };
  // Seven digits hide float noise (32.500004 gives "32.5") and round larger values to whole ones
  // (1234567.9 gives "1234568").
  for (const auto& [value, text] : cases) EXPECT_EQ(TextExtension::DecimalText(value), text);
  Localization::Reset();
}

TEST_F(EngineTest, DecimalsAreSeparatedAsThePlayersLanguageDoes) {
  const LocalizationSheet sheet{"Test", {"EN", "RU"}, {}};
  for (auto [code, thousands, plain] :
       {std::tuple{"RU", "1,5k", "12,5"}, std::tuple{"EN", "1.5k", "12.5"}}) {
    Localization::Start(LocalizationData{0, {sheet}}, code);
    EXPECT_EQ(TextExtension::TextNumber(1500), thousands) << code;
    EXPECT_EQ(TextExtension::NumberText(1500.0f), thousands) << code;
    EXPECT_EQ(TextExtension::NumberText(12.5f), plain) << code;
    // A whole multiple has no decimal, so its text is the same in both languages.
    EXPECT_EQ(TextExtension::TextNumber(2000), "2k") << code;
  }
  Localization::Reset();
}

TEST_F(EngineTest, NumberTextsAreWrittenIntoInterfaceAndWorldTexts) {
  GameObject* object = GameObject::Create("Label");
  object->AddComponent<RectTransform>();
  auto* label = object->AddComponent<Text>();
  auto* world = GameObject::Create("World")->AddComponent<TextMesh>();
  TextExtension::SetNumberText(label, 1500.0f, true);
  EXPECT_EQ(label->GetText(), "1.5k");
  TextExtension::SetNumberRichText(label, 2000);
  EXPECT_EQ(label->GetText(), "2k");
  TextExtension::SetNumberWorldText(world, 1999);
  EXPECT_EQ(world->GetText(), "2.0k");
  TextExtension::SetNumberText(nullptr, 5.0f);  // an absent text is skipped
}

}  // namespace
}  // namespace dh
