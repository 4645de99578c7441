// The game's texts in every shipped language, drawn for real (Mesa's
// software OpenGL under a virtual display): every text of the translation
// table has all its glyphs in the faces chosen for its language, every
// caption of the screens fits its rectangle in every language and in the
// longest-string mode, and the menu's play button, checked by its pixels,
// shows its caption in Chinese, Russian (in the Russian face), Arabic
// (joined letters) and Hebrew (from the right).
//
// The PNGs go to $DRILLHEAD_SCREENSHOTS when set.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/sdl_gl/screenshot.h"
#include "backends/sdl_gl/text_renderer.h"
#include "content/flow_part.h"
#include "content/startup_part.h"
#include "kernel/localization/localization.h"
#include "kernel/localization/localization_debugger.h"
#include "kernel/localization/localization_file.h"
#include "kernel/localization/translation.h"
#include "kernel/localization/translator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui.h"
#include "window/game_window_test.h"

namespace dh {
namespace {

namespace paths = content::paths;

// The white ink of a caption: one flag per pixel of a screen rectangle.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> on;
  int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }
  bool Column(int x) const {
    for (int y = 0; y < height; ++y)
      if (on[static_cast<size_t>(y * width + x)]) return true;
    return false;
  }
  int InkedWidth() const {
    int first = 0, last = width - 1;
    while (first < width && !Column(first)) ++first;
    while (last > first && !Column(last)) --last;
    return last - first + 1;
  }
  // Runs of empty columns between the first and the last inked one.
  int Gaps() const {
    int first = 0, last = width - 1, gaps = 0;
    while (first < width && !Column(first)) ++first;
    while (last > first && !Column(last)) --last;
    for (int x = first + 1; x <= last; ++x) gaps += !Column(x) && Column(x - 1);
    return gaps;
  }
  // Inked pixels per column over `columns` columns from the left or right end of the ink.
  std::vector<int> Profile(bool right, int columns) const {
    int first = 0, last = width - 1;
    while (first < width && !Column(first)) ++first;
    while (last > first && !Column(last)) --last;
    std::vector<int> profile;
    for (int i = 0; i < columns; ++i) {
      const int x = right ? last - i : first + i;
      int n = 0;
      for (int y = 0; y < height; ++y)
        n += x >= 0 && x < width && on[static_cast<size_t>(y * width + x)];
      profile.push_back(n);
    }
    return profile;
  }
};

int Difference(const std::vector<int>& a, const std::vector<int>& b) {
  int d = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) d += std::abs(a[i] - b[i]);
  return d;
}

class LocalizedScreensTest : public test::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    data = LoadLocalizationData();
    // The menu, once the loading overlay has cleared.
    ASSERT_TRUE(WaitForMenu()) << "the menu never showed";
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    Localization::Reset();
  }

  void UseLanguage(const std::string& code) {
    Localization::forcedLanguage = code;
    Localization::TranslateAll();
  }
  const std::vector<std::string>& Codes() { return data.SelectedSheet()->languageCodes; }

  // The laid-out caption as the renderer draws it.
  const sdl_gl::TextLayout& LayoutOf(const Text& text) {
    return renderer.Text().Layout(text.GetText(), sdl_gl::StyleOf(text, glm::vec4(1.0f)),
                                  text.Rect()->LocalRect().Size(), 1.0f, &text.Runs());
  }

  // The play button's caption ink in the frame drawn now.
  Ink PlayInk(const std::string& shotName) {
    Frames(2);
    const glm::ivec2 size = window->DrawableSize();
    const sdl_gl::Image shot = sdl_gl::ReadFramebuffer(size.x, size.y);
    Keep(shot, shotName);
    const Rect area = Ui::FindPath(paths::kPlay)->GetComponent<RectTransform>()->ScreenRect();
    // Inside the button's rounded corners: the scene behind them is no caption.
    constexpr int kCorner = 16;
    Ink ink;
    ink.width = static_cast<int>(area.Size().x) - 2 * kCorner;
    ink.height = static_cast<int>(area.Size().y);
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x) {
        const int px = static_cast<int>(area.Min.x) + kCorner + x;
        const int py = shot.height - 1 - (static_cast<int>(area.Min.y) + y);
        const uint8_t* p =
            shot.Pixel(std::clamp(px, 0, shot.width - 1), std::clamp(py, 0, shot.height - 1));
        ink.on.push_back(p[0] > 225 && p[1] > 225 && p[2] > 225);
      }
    return ink;
  }
  Text* PlayCaption() { return Ui::FindPath(paths::kPlay)->GetComponentInChildren<Text>(); }

  LocalizationData data;
};

TEST_F(LocalizedScreensTest, EveryTextOfTheTableHasItsGlyphsInEveryLanguage) {
  GameObject* canvas = GameObject::Create("TableCanvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->SetSortingOrder(200);
  Translation menu;
  std::vector<Text*> texts;
  for (const LocalizationRow& row : data.SelectedSheet()->translationRows) {
    GameObject* object = GameObject::Create(row.key.c_str(), canvas);
    object->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {700, 120});
    auto* text = object->AddComponent<Text>();
    text->SetFontSize(30.0f);
    object->AddComponent<Translator>()->key = row.key;
    texts.push_back(text);
  }
  for (const std::string& code : Codes()) {
    UseLanguage(code);
    for (Text* text : texts) {
      // The Russian menus draw the menu keys in their own face.
      const std::string& key = text->GetComponent<Translator>()->key;
      text->SetFont(code == "RU" && menu.TextsOf(key) ? Fonts::kRussian : Fonts::kDefault);
    }
    Frames(1);
    for (Text* text : texts) {
      const sdl_gl::TextLayout& layout = LayoutOf(*text);
      const std::string& key = text->GetComponent<Translator>()->key;
      EXPECT_EQ(layout.missingGlyphs, 0) << key << " in " << code << ": " << text->GetText();
      EXPECT_FALSE(layout.glyphs.empty()) << key << " in " << code;
    }
  }
}

TEST_F(LocalizedScreensTest, EveryCaptionFitsItsRectangleInEveryLanguageAndTheLongestTexts) {
  const std::vector<Translator*> captions = FindObjectsOfType<Translator>(true);
  ASSERT_GE(captions.size(), 15u);
  std::vector<std::string> modes = Codes();
  modes.push_back("longest");
  for (const std::string& mode : modes) {
    if (mode == "longest") {
      InputFeed::KeyPress(Key::O);
      Frames(1);
    } else {
      UseLanguage(mode);
    }
    for (const Translator* caption : captions) {
      const Text* text = caption->GetComponent<Text>();
      if (!text) continue;
      const glm::vec2 room = text->Rect()->LocalRect().Size();
      const sdl_gl::TextLayout& layout = LayoutOf(*text);
      EXPECT_LE(layout.extent.x, room.x + 1.0f)
          << caption->key << " in " << mode << " is wider than its place: " << text->GetText();
      EXPECT_LE(layout.extent.y, room.y + 1.0f)
          << caption->key << " in " << mode << " is taller than its place: " << text->GetText();
    }
  }
}

TEST_F(LocalizedScreensTest, ThePlayButtonShowsItsCaptionInChineseRussianArabicAndHebrew) {
  std::vector<Ink> inks;
  for (const char* code : {"ZH-CN", "RU", "AR", "HE"}) {
    Localization::Start(data, code);  // as at start-up: the menu texts take their face
    SceneManager::LoadScene(content::kGameScene);
    Frames(1);  // the new scene is built at the end of this frame
    ASSERT_TRUE(WaitForMenu()) << code;
    EXPECT_EQ(PlayCaption()->GetText(), Localization::GetTranslation("Generic_Play"));
    inks.push_back(PlayInk(std::string("menu_") + code));
    EXPECT_GT(inks.back().Count(), 200) << code << ": the caption is drawn";
  }
  for (size_t a = 0; a < inks.size(); ++a)
    for (size_t b = a + 1; b < inks.size(); ++b) EXPECT_NE(inks[a].on, inks[b].on) << a << b;

  Text* caption = PlayCaption();
  // Russian: the menu's face, not the base one.
  caption->SetText("Играть");
  caption->SetFont(Fonts::kRussian);
  const Ink russian = PlayInk("play_russian_face");
  caption->SetFont(Fonts::kDefault);
  const Ink base = PlayInk("play_base_face");
  EXPECT_NE(russian.on, base.on) << "the Russian face is its own";
  // Arabic: the letters join; with joiners broken between them they stand apart.
  caption->SetText("العب");
  const Ink joined = PlayInk("play_arabic_joined");
  caption->SetText("ا\u200Cل\u200Cع\u200Cب");
  const Ink apart = PlayInk("play_arabic_apart");
  EXPECT_LT(joined.Gaps(), apart.Gaps());
  // Hebrew: the first letter is the rightmost.
  caption->SetText("ש");
  const Ink first = PlayInk("play_hebrew_first_letter");
  caption->SetText("שחק");
  const Ink word = PlayInk("play_hebrew_word");
  const int columns = first.InkedWidth();
  EXPECT_LT(Difference(word.Profile(true, columns), first.Profile(true, columns)),
            Difference(word.Profile(false, columns), first.Profile(false, columns)));
}

}  // namespace
}  // namespace dh
