#pragma once
// Texts: interface texts (Text, a Graphic in a RectTransform) and world texts
// (TextMesh, on an ordinary Transform, sized in world units: the floating
// "+coin" texts). Both read the same small rich-text markup and are drawn by
// the renderer from their parsed runs.
//
// Markup:
//   <color=#RRGGBB>…</color>, <color=#RRGGBBAA>, <color=#RGB>, <color=#RGBA>,
//   <color=red> or <color="red"> (the usual named colours), nested;
//   <sprite index=0> (spaces allowed around '=', as in " <sprite index= 0>"),
//   <sprite=0>, <sprite name="gem">: an inline icon from the text's sprite sheet;
//   <b>…</b>, <i>…</i>, <size=40>…</size> (a size in the text's units).
// Anything else in angle brackets (an unknown tag, a malformed colour or size,
// a tag left open) is shown as written. A stray closing tag is dropped. With
// rich text off the whole string is one plain run.
//
// Fonts are named; the renderer maps the names to real fonts. "default" is
// the face of the interface's language (see TextLanguage), with every other
// script behind it; "russian" is the separate Latin and Cyrillic face the
// menus use for Russian.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ui/graphic.h"

namespace dh {

namespace Fonts {
inline constexpr const char* kDefault = "default";
inline constexpr const char* kRussian = "russian";
}  // namespace Fonts

// The language the interface's texts are written in, as a code of the game's
// translation table ("ZH-CN", "JA", "AR"...; empty: none). The renderer draws
// the "default" font in that language's face, which matters where languages
// share a script but write it differently (Han characters in Chinese,
// Japanese and Korean), and shapes text for it.
class TextLanguage {
 public:
  static const std::string& Code();
  static void Set(std::string code);
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A stretch of text in one colour, or one inline sprite.
struct TextRun {
  std::string Text;                // UTF-8; empty for a sprite
  std::optional<glm::vec4> Color;  // none: the text's own colour
  bool Bold = false;
  bool Italic = false;
  float Size = 0.0f;       // 0: the text's own size
  int SpriteIndex = -1;    // >= 0 for a sprite given by index
  std::string SpriteName;  // for a sprite given by name

  bool IsSprite() const { return SpriteIndex >= 0 || !SpriteName.empty(); }
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
 public:
  // Splits marked-up text into runs (adjacent text of one colour merged).
  static std::vector<TextRun> Parse(std::string_view text);
  // The text without markup, sprites left out.
  static std::string Plain(std::string_view text);
  // "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name (optionally quoted).
  static std::optional<glm::vec4> ParseColor(std::string_view value);
};

// What interface and world texts share: the string, its runs, font, size,
// alignment and right-to-left mode.
class TextBody {
 public:
  virtual ~TextBody() = default;

  const std::string& GetText() const { return _text; }
  void SetText(std::string text);
  // The parsed runs of the current text (parsed again only after a change).
  const std::vector<TextRun>& Runs() const;
  bool RichTextEnabled() const { return _richText; }
  void SetRichTextEnabled(bool on);

  const std::string& Font() const { return _font; }
  void SetFont(std::string font) { _font = std::move(font); }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
  // Characters run from the right (Hebrew); the renderer lays them out so.
  bool RightToLeft() const { return _rightToLeft; }
  void SetRightToLeft(bool on) { _rightToLeft = on; }
  bool Bold() const { return _bold; }
  void SetBold(bool on) { _bold = on; }
  // Interface texts: wrap lines at the rectangle's width; with best fit the
  // size shrinks (down to the minimum) until the text fits the rectangle.
  bool Wrap() const { return _wrap; }
  void SetWrap(bool on) { _wrap = on; }
  bool BestFit() const { return _bestFit; }
  void SetBestFit(bool on) { _bestFit = on; }
  float MinFontSize() const { return _minFontSize; }
  void SetMinFontSize(float size) { _minFontSize = size; }
  float LineSpacing() const { return _lineSpacing; }  // in lines
  void SetLineSpacing(float lines) { _lineSpacing = lines; }

 private:
  std::string _text;
  std::string _font = Fonts::kDefault;
  float _fontSize = 36.0f;
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  bool _rightToLeft = false;
  bool _richText = true;
  bool _bold = false;
  bool _wrap = true;
  bool _bestFit = false;
  float _minFontSize = 10.0f;
  float _lineSpacing = 1.0f;
  mutable std::vector<TextRun> _runs;
  mutable bool _runsStale = true;
};

// Interface text: font size in canvas units, laid out in the rectangle.
class Text final : public Graphic, public TextBody {};

// World text: font size in world units (the height of a line), anchored at the
// transform's position by its alignment.
class TextMesh final : public Component, public TextBody {
 public:
  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  void SetAlpha(float alpha) { _color.a = alpha; }

 private:
  glm::vec4 _color{1.0f};
};

}  // namespace dh
