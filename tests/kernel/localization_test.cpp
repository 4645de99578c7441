// The translation lookup: choosing the language, looking keys up, the
// longest-string mode, the debugger's keys, the dataset reader's faults and
// the two components that put translations into texts.

#include "kernel/localization/localization.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/localization/localization_debugger.h"
#include "kernel/localization/localization_file.h"
#include "kernel/localization/localization_language_code.h"
#include "kernel/localization/translation.h"
#include "kernel/localization/translator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Feeds small tables built in memory, or JSON text for the reader's faults, to Localization::Start
// and checks what lookups, text components and the log then show. Start picks the language, either
// from the code it is given or from the device, and Translator and Translation components write
// the looked-up text into Text components when they start. Language state is static and shared by
// the tests, so the fixture resets it after each one.
LocalizationData Table(std::vector<std::string> codes, std::vector<LocalizationRow> rows) {
  return LocalizationData{0, {LocalizationSheet{"Test", std::move(codes), std::move(rows)}}};
}

// EN, RU and HE texts of two keys.
LocalizationData SmallTable() {
  // The lower-case "ru" is deliberate: lookups for "RU" only work if the codes are brought to
  // upper case.
  return Table({"EN", "ru", "HE"}, {{"Generic_Play", {"Play", "Играть", "שחק"}},
                                    {"Generic_Mill", {"Mill", "ab", "iii"}}});
}

class LocalizationTest : public test::EngineTest {
 protected:
  ~LocalizationTest() override { Localization::Reset(); }

  // Counts the logged lines that contain the part, so a test can also ask for exactly one report.
  int Errors(const std::string& part) const {
    int count = 0;
    for (const std::string& line : warnings) count += line.find(part) != std::string::npos;
    return count;
  }

  // The text is not translated yet when this returns. The key is set before any frame runs, and
  // the Translator uses it when it starts, so callers step a frame before reading the text.
  Text* MakeText(const char* name, const char* key) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>();
    auto* text = object->AddComponent<Text>();
    object->AddComponent<Translator>()->key = key;
    return text;
  }
};

TEST_F(LocalizationTest, TheDeviceLanguageChoosesTheColumnWithTheEnglishFallback) {
  struct Case {
    SystemLanguage device;
    const char* code;
    bool rightToLeft;
    const char* error;  // nullptr: none
  };
  // The table leaves out Swedish and Thai so that both have to fall back to English.
  const LocalizationData table = Table({"EN", "HE", "AR", "ZH-CN", "ZH-TW"},
                                       {{"Generic_Play", {"Play", "שחק", "العب", "开始", "開始"}}});
  // Plain Chinese takes the simplified column, and Arabic is not treated as right-to-left. Swedish
  // falls back to English without a word, while Thai is reported by its code TH first.
  const std::vector<Case> cases = {
      {SystemLanguage::Hebrew, "HE", true, nullptr},
      {SystemLanguage::Arabic, "AR", false, nullptr},
      {SystemLanguage::ChineseSimplified, "ZH-CN", false, nullptr},
      {SystemLanguage::Chinese, "ZH-CN", false, nullptr},
      {SystemLanguage::ChineseTraditional, "ZH-TW", false, nullptr},
      {SystemLanguage::Swedish, "EN", false, nullptr},
      {SystemLanguage::Thai, "EN", false,
       "TH is not defined in the localization registry. Switching to English as default."},
  };
  for (const Case& c : cases) {
    // The check for an empty log needs a clean start for each device language.
    warnings.clear();
    Device::SetLanguage(c.device);
    Localization::Start(table);
    EXPECT_EQ(Localization::LanguageCode(), c.code) << Device::LanguageName(c.device);
    EXPECT_EQ(Localization::IsRightToLeftLanguage(), c.rightToLeft) << c.code;
    if (c.error) {
      EXPECT_EQ(Errors(c.error), 1) << Device::LanguageName(c.device);
    } else {
      EXPECT_TRUE(warnings.empty()) << Device::LanguageName(c.device);
    }
  }
}

TEST_F(LocalizationTest, AnAskedForCodeIsReadInUpperCaseAndFallsBackLikeTheDevicesLanguage) {
  Localization::Start(SmallTable(), "ru");
  EXPECT_EQ(Localization::LanguageCode(), "RU") << "the sheet's lower-case code is found as RU";
  EXPECT_EQ(Localization::GetTranslation("Generic_Play"), "Играть");
  // The codes keep the order of the sheet's columns, which also decides ties for the longest
  // string and the order in which the debugger cycles.
  EXPECT_EQ(Localization::LanguageCodes(), (std::vector<std::string>{"EN", "RU", "HE"}));
  Localization::Start(SmallTable(), "XX");
  EXPECT_EQ(Localization::LanguageCode(), "EN");
  EXPECT_EQ(Errors("XX is not defined in the localization registry"), 1);
}

TEST_F(LocalizationTest, LookupsGiveTheLanguagesTextAndAMissingKeyIsBlankWithItsErrorLine) {
  Localization::Start(SmallTable(), "EN");
  EXPECT_EQ(Localization::GetTranslation("Generic_Play"), "Play");
  EXPECT_EQ(Localization::GetTranslation("Generic_Play", "he"), "שחק") << "an explicit language";
  EXPECT_TRUE(warnings.empty());
  // The empty language means the current one, and false is the logError argument, which does not
  // silence a missing key.
  EXPECT_EQ(Localization::GetTranslation("Generic_Nothing", {}, false), "");
  EXPECT_EQ(Errors("Key: <color=cyan>Generic_Nothing</color> doesn't exist."), 1)
      << "logged whatever logError says";
}

TEST_F(LocalizationTest, RoughLengthsAndTheLongestStringTakeTheEarlierLanguageOnATie) {
  // The rough length estimates width and does not count letters: "ab" scores 4 but "iii" only 3,
  // so a shorter word can win.
  EXPECT_EQ(Localization::GetRoughLength("Mill"), 7);
  EXPECT_EQ(Localization::GetRoughLength("ab"), 4);
  EXPECT_EQ(Localization::GetRoughLength(""), 0);
  // The two characters take six bytes in UTF-8, so counting bytes would give a larger result.
  EXPECT_EQ(Localization::GetRoughLength("开始"), 4) << "a character, not a byte, counts";
  Localization::Start(SmallTable(), "EN");
  // "Mill" 7, "ab" 4, "iii" 3; "Play" 7 and "Играть" 12 and "שחק" 6.
  EXPECT_EQ(Localization::GetLongestString("Generic_Mill"), "Mill");
  EXPECT_EQ(Localization::GetLongestString("Generic_Play"), "Играть");
  // Both strings hold the same letters and so have equal lengths. RU is the current language, yet
  // the EN text wins because its column comes first.
  Localization::Start(Table({"EN", "RU"}, {{"Generic_Tie", {"abcd", "dcba"}}}), "RU");
  EXPECT_EQ(Localization::GetLongestString("Generic_Tie"), "abcd");
}

TEST_F(LocalizationTest, TheDebuggerCyclesLanguagesWithLAndShowsTheLongestTextsWithO) {
  Localization::Start(Table({"EN", "RU"}, {{"Generic_Play", {"Play", "Играть"}}}), "EN");
  Text* text = MakeText("Label", "Generic_Play");
  GameObject::Create("Debugger")->AddComponent<LocalizationDebugger>();
  int changes = 0;
  const Connection counting = Localization::languageChanged.Connect([&] { ++changes; });
  Frames(1);
  // The frame after the key press gives the debugger its chance to read the key.
  auto press = [&](Key key) {
    InputFeed::KeyPress(key);
    Frames(1);
  };
  std::vector<std::string> forced;
  for (int i = 0; i < 3; ++i) {
    press(Key::L);
    forced.push_back(Localization::LanguageCode());
  }
  // The first press gives EN although EN is already in use: the cycle begins at the first column
  // and does not step on from the current language.
  EXPECT_EQ(forced, (std::vector<std::string>{"EN", "RU", "EN"}));
  EXPECT_EQ(text->GetText(), "Play");
  press(Key::O);
  EXPECT_EQ(text->GetText(), "Играть") << "the longest language's text";
  press(Key::L);
  EXPECT_EQ(text->GetText(), "Играть") << "L leaves the longest-string mode: RU is next";
  // The text alone cannot show that the mode has ended, since the longest text is also the Russian
  // one. The language code settles it.
  EXPECT_EQ(Localization::LanguageCode(), "RU");
  // Four presses of L and one of O make five changes. The Start call is not counted because the
  // handler was connected after it.
  EXPECT_EQ(changes, 5);
}

TEST_F(LocalizationTest, TranslatorsFollowEveryChangeOfLanguageHiddenOnesToo) {
  Localization::Start(SmallTable(), "EN");
  Text* shown = MakeText("Shown", "Generic_Play");
  Text* hidden = MakeText("Hidden", "Generic_Play");
  // Hidden before the first frame, so this text cannot rely on the translation that a shown one
  // gets at its start.
  hidden->GetGameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(shown->GetText(), "Play") << "translated when it starts";
  // Setting the language does not rewrite the texts by itself; TranslateAll is the step that
  // pushes it to them.
  Localization::forcedLanguage = "HE";
  Localization::TranslateAll();
  EXPECT_EQ(shown->GetText(), "שחק");
  EXPECT_EQ(hidden->GetText(), "שחק");
  EXPECT_EQ(TextLanguage::Code(), "HE") << "the renderer draws in the language's face";

  auto* translator = shown->GetComponent<Translator>();
  translator->UpdateRightToLeft();
  EXPECT_TRUE(shown->RightToLeft());
  EXPECT_EQ(shown->Alignment(), TextAnchor::MiddleRight);
  Localization::forcedLanguage = "EN";
  // This call alone turns the direction and the alignment back, without TranslateAll in between.
  translator->UpdateRightToLeft();
  EXPECT_FALSE(shown->RightToLeft());
  EXPECT_EQ(shown->Alignment(), TextAnchor::MiddleLeft);
}

TEST_F(LocalizationTest, TheMenuTextsTakeTheRussianFaceOnlyInRussian) {
  for (const char* code : {"RU", "EN", "HE"}) {
    Localization::Start(SmallTable(), code);
    GameObject* object = GameObject::Create("Menu");
    auto* translation = object->AddComponent<Translation>();
    GameObject* label = GameObject::Create("Play", object);
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    // TextsOf gives a list that can be filled for a menu key and null for other keys. The label
    // has to be in the list before the frame in which the component starts.
    translation->TextsOf("Generic_Play")->push_back(text);
    EXPECT_EQ(translation->TextsOf("Generic_Mill"), nullptr) << "not a menu key";
    Frames(1);
    EXPECT_EQ(translation->_lKode, code);
    EXPECT_EQ(text->GetText(), Localization::GetTranslation("Generic_Play"));
    EXPECT_EQ(text->Font(), std::string(code) == "RU" ? Fonts::kRussian : Fonts::kDefault);
    // The object is removed, with a frame to finish the removal, so that the next language starts
    // with a menu of its own.
    GameObject::Destroy(object);
    Frames(1);
  }
}

TEST_F(LocalizationTest, TheReaderLogsEachFaultOfTheDataAndKeepsTheRest) {
  struct Case {
    const char* file;
    const char* error;
    const char* key;   // looked up in EN after loading
    const char* text;  // what it reads
  };
  // An empty string counts as missing text, and rows are numbered from 1 in the log. When a key or
  // a language appears twice, the first one stays. Index 7 with two sheets reads the last sheet,
  // while an empty sheet list or broken JSON leaves a table in which each lookup is blank.
  const std::vector<Case> cases = {
      {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "S", "languageCodes": ["RU", "EN"],
          "translationRows": [{"key": "A", "translations": ["", "Play"]}]}]})",
       "the key \"A\" has no text in the column \"RU\"", "A", "Play"},
      {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "S", "languageCodes": ["EN", "RU"],
          "translationRows": [{"key": "A", "translations": ["Play"]}, {"translations": ["x"]}]}]})",
       "row 2 of sheet \"S\" has no key", "A", "Play"},
      {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "S", "languageCodes": ["EN"],
          "translationRows": [{"key": "A", "translations": ["One"]},
                              {"key": "A", "translations": ["Two"]}]}]})",
       "the key \"A\" is in sheet \"S\" twice", "A", "One"},
      {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "S", "languageCodes": ["EN", "en"],
          "translationRows": [{"key": "A", "translations": ["One", "Two"]}]}]})",
       "the language \"EN\" is in sheet \"S\" twice", "A", "One"},
      {R"({"selectedSheetIndex": 7, "sheetVersions": [
          {"name": "Old", "languageCodes": ["EN"], "translationRows": [{"key": "A", "translations": ["Old"]}]},
          {"name": "New", "languageCodes": ["EN"], "translationRows": [{"key": "A", "translations": ["New"]}]}]})",
       nullptr, "A", "New"},
      {R"({"selectedSheetIndex": -1, "sheetVersions": []})", "the dataset selects no sheet", "A",
       ""},
      {"{not json", "the dataset holds no object", "A", ""},
      // A column left out takes its texts with it: "EN" still reads its own.
      {R"({"selectedSheetIndex": 0, "sheetVersions": [{"name": "S", "languageCodes": ["RU", 5, "EN"],
          "translationRows": [{"key": "A", "translations": ["Играть", "x", "Play"]}]}]})",
       "has a language code that is not a name: 5", "A", "Play"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    // The reader's result goes straight into Start, even when it holds no sheet, so Start has to
    // cope with an empty table.
    Localization::Start(ReadLocalizationData(c.file), "EN");
    EXPECT_EQ(Localization::GetTranslation(c.key), c.text) << c.file;
    // A case without an error text checks only the lookup; it does not demand a silent log.
    if (c.error) {
      // At least one line is asked for, not exactly one, because a case may log other lines too,
      // such as the missing key when no sheet was selected.
      EXPECT_GE(Errors(c.error), 1) << c.file;
    }
  }
}

TEST_F(LocalizationTest, DisposingTwiceDoesNothingMore) {
  // The table is a temporary that is gone after this statement, yet the set must still find its
  // texts on the next lines.
  LocalizationSet set = SmallTable().SelectedSheet()->GetLocalizationSet();
  ASSERT_TRUE(set.Has("RU"));
  EXPECT_EQ(*set.Find("RU")->Find("Generic_Play"), "Играть");
  set.Dispose();
  EXPECT_TRUE(set.Disposed());
  EXPECT_TRUE(set.languages().empty());
  // The second call finds the languages already cleared and must leave the set as it is.
  set.Dispose();
  EXPECT_TRUE(set.Disposed());
}

TEST_F(LocalizationTest, FormatsFillTheirNumberedPlaces) {
  EXPECT_EQ(Localization::Format("{0}/{1}", {"3", "10"}), "3/10");
  EXPECT_EQ(Localization::Format("第 {0} 关", {"5"}), "第 5 关");
  // Places may come in any order. {2} has no argument and {x} is not a number, so both stay in the
  // text as written.
  EXPECT_EQ(Localization::Format("{1} of {0} {2} {x}", {"a", "b"}), "b of a {2} {x}");
}

TEST_F(LocalizationTest, DecimalSeparatorsFollowTheLanguage) {
  // No Start has run in this test, so there is no language yet and the point is the default.
  EXPECT_EQ(Localization::DecimalSeparator(), '.') << "before the table is read";
  // These lookups take the code directly and need no table. Arabic gets a point here, like
  // English.
  for (auto [code, separator] : {std::pair{"RU", ','}, std::pair{"DE", ','}, std::pair{"EN", '.'},
                                 std::pair{"ZH-CN", '.'}, std::pair{"AR", '.'}})
    EXPECT_EQ(LocalizationLanguageCode::DecimalSeparator(code), separator) << code;
}

}  // namespace
}  // namespace dh
