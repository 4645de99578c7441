// The rich-text subset of interface and world texts (markup in platform/engine/text.h).

#include "platform/engine/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace dh {
namespace {

// `rgb` packs red in the high byte, then green, then blue; there is no alpha.
struct NamedColor {
  const char* name;
  uint32_t rgb;
};

// Names must be in lower case, because ParseColor lowers its input before comparing.
constexpr std::array kNamedColors = {
    NamedColor{"red", 0xFF0000},       NamedColor{"green", 0x00FF00},
    NamedColor{"blue", 0x0000FF},      NamedColor{"white", 0xFFFFFF},
    NamedColor{"black", 0x000000},     NamedColor{"yellow", 0xFFEB04},
    NamedColor{"orange", 0xFF8000},    NamedColor{"purple", 0xA020F0},
    NamedColor{"grey", 0x808080},      NamedColor{"gray", 0x808080},
    NamedColor{"lightblue", 0xADD8E6}, NamedColor{"cyan", 0x00FFFF},
    NamedColor{"aqua", 0x00FFFF},      NamedColor{"magenta", 0xFF00FF},
    NamedColor{"fuchsia", 0xFF00FF},   NamedColor{"brown", 0xA52A2A},
    NamedColor{"darkblue", 0x0000A0},  NamedColor{"lime", 0x00FF00},
    NamedColor{"maroon", 0x800000},    NamedColor{"navy", 0x000080},
    NamedColor{"olive", 0x808000},     NamedColor{"silver", 0xC0C0C0},
    NamedColor{"teal", 0x008080},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // Goes through unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  // Only the view shrinks; the result still points into the caller's text and must not outlive it.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

std::string_view Unquote(std::string_view text) {
  // Strips one pair of matching quotes. A lone quote or a mixed pair is left as it is.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<glm::vec4> ParseHex(std::string_view hex) {
  // Three or six digits give a colour, four or eight add alpha.
  const bool shortForm = hex.size() == 3 || hex.size() == 4;
  if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  const size_t digitsPerChannel = shortForm ? 1 : 2;
  // Starting at 1 leaves the alpha opaque when the digits give none.
  glm::vec4 color(1.0f);
  for (size_t channel = 0; channel * digitsPerChannel < hex.size(); ++channel) {
    int value = 0;
    for (size_t d = 0; d < digitsPerChannel; ++d) {
      const int digit = HexDigit(hex[channel * digitsPerChannel + d]);
      if (digit < 0) return std::nullopt;
      // For the pair 8F this runs 0, 8, then 8 * 16 + 15 = 143, which becomes about 0.56.
      value = value * 16 + digit;
    }
    if (shortForm) value *= 17;  // #F80 is #FF8800
    color[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
  }
  return color;
}

std::optional<int> ParseIndex(std::string_view text) {
  text = Unquote(Trim(text));
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number of zero or more: "3x" fails on the end check, "-1" on the
  // sign, and empty text on the error code.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The attributes of a sprite tag: "=0", " index= 0", " name=\"gem\"".
bool ParseSprite(std::string_view attributes, TextRun& run) {
  attributes = Trim(attributes);
  // Two forms are read: a single value right after the tag name, or a list of key=value pairs. On
  // false, `run` may be partly filled and the caller drops it.
  if (!attributes.empty() && attributes.front() == '=') {
    attributes.remove_prefix(1);
    std::string_view value = Trim(attributes);
    if (auto index = ParseIndex(value)) {
      run.SpriteIndex = *index;
      return true;
    }
    value = Unquote(value);
    run.SpriteName = std::string(value);
    // A value that is not an index must be a single word, so "=gem" is a name while "=0 index=1"
    // is refused.
    return !value.empty() && value.find_first_of(" \t=") == std::string_view::npos;
  }
  while (!attributes.empty()) {
    const size_t eq = attributes.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string key = Lower(Trim(attributes.substr(0, eq)));
    attributes = Trim(attributes.substr(eq + 1));
    size_t end = 0;
    if (!attributes.empty() && (attributes.front() == '"' || attributes.front() == '\'')) {
      // A quoted value may hold spaces and runs to its matching quote; without one the tag is
      // refused.
      end = attributes.find(attributes.front(), 1);
      if (end == std::string_view::npos) return false;
      ++end;
    } else {
      // The search gives npos when no blank follows, and the min turns that into the rest of the
      // text.
      end = std::min(attributes.find_first_of(" \t"), attributes.size());
    }
    const std::string_view value = attributes.substr(0, end);
    attributes = Trim(attributes.substr(end));
    if (key == "index") {
      auto index = ParseIndex(value);
      if (!index) return false;
      run.SpriteIndex = *index;
    } else if (key == "name") {
      run.SpriteName = std::string(Unquote(value));
    } else if (key != "tint" && key != "color") {
      // The values of tint and color are accepted but ignored; an unknown key makes the whole tag
      // ordinary text.
      return false;
    }
  }
  return run.IsSprite();
}

// The look that open tags give the text at a point.
struct Style {
  // Colours and sizes are stacks because closing a tag must bring back the outer value: in red,
  // then blue, one close returns to red. Bold and italic have no value to restore, so a count of
  // open tags is enough.
  std::vector<glm::vec4> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;

  TextRun Run() const {
    TextRun run;
    if (!colors.empty()) run.Color = colors.back();
    if (!sizes.empty()) run.Size = sizes.back();
    run.Bold = bold > 0;
    run.Italic = italic > 0;
    return run;
  }
};

bool SameLook(const TextRun& a, const TextRun& b) {
  return a.Color == b.Color && a.Bold == b.Bold && a.Italic == b.Italic && a.Size == b.Size;
}

void AppendText(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
  if (text.empty()) return;
  TextRun run = style.Run();
  // Joining equal looks keeps text that was cut at a failed tag in one run: "a<x>b" is appended in
  // three pieces and comes out as one. A sprite always breaks the run.
  if (!runs.empty() && !runs.back().IsSprite() && SameLook(runs.back(), run)) {
    runs.back().Text += text;
    return;
  }
  run.Text = std::string(text);
  runs.push_back(std::move(run));
}

std::optional<float> ParseSize(std::string_view text) {
  text = Unquote(Trim(text));
  float value = 0.0f;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The negated test also turns away NaN, which from_chars can read and which a plain `value <= 0`
  // would let through.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0.0f))
    return std::nullopt;
  return value;
}

// Closes the innermost tag of a kind; a closing tag with nothing open is dropped.
template <class T>
void Close(std::vector<T>& open) {
  if (!open.empty()) open.pop_back();
}
// Held at zero, or a stray closing tag would cancel the next opening one.
void Close(int& depth) { depth = std::max(0, depth - 1); }

// Applies one tag's text (between the brackets); false when it is not markup.
bool ApplyTag(std::string_view tag, Style& style, std::vector<TextRun>& runs) {
  // The lowered copy is only for matching; values are cut from the tag as written, so sprite names
  // keep their case. Both are trimmed alike, so the same offsets fit either.
  const std::string lower = Lower(Trim(tag));
  if (lower == "b") return ++style.bold, true;
  if (lower == "/b") return Close(style.bold), true;
  if (lower == "i") return ++style.italic, true;
  if (lower == "/i") return Close(style.italic), true;
  if (lower == "/color") return Close(style.colors), true;
  if (lower == "/size") return Close(style.sizes), true;
  if (lower.rfind("color=", 0) == 0) {
    auto color = RichText::ParseColor(Trim(tag).substr(6));
    if (color) style.colors.push_back(*color);
    return color.has_value();
  }
  if (lower.rfind("size=", 0) == 0) {
    auto size = ParseSize(Trim(tag).substr(5));
    if (size) style.sizes.push_back(*size);
    return size.has_value();
  }
  // The character after the word is checked so that a longer word such as "sprites" stays text.
  if (lower.rfind("sprite", 0) == 0 && (lower.size() == 6 || lower[6] == '=' ||
                                        std::isspace(static_cast<unsigned char>(lower[6])))) {
    // The sprite gets a fresh run, without the colour, size or weight of the tags open around it.
    TextRun sprite;
    if (!ParseSprite(Trim(tag).substr(6), sprite)) return false;
    runs.push_back(std::move(sprite));
    return true;
  }
  return false;
}

}  // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view value) {
  value = Unquote(Trim(value));
  // A leading '#' settles the form: if the digits are bad, the names are not tried.
  if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1));
  const std::string name = Lower(value);
  for (const NamedColor& named : kNamedColors)
    if (name == named.name)
      return glm::vec4(static_cast<float>((named.rgb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((named.rgb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(named.rgb & 0xFF) / 255.0f, 1.0f);
  return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
  std::vector<TextRun> runs;
  Style style;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      AppendText(runs, text.substr(i), style);
      break;
    }
    AppendText(runs, text.substr(i, open - i), style);
    const size_t close = text.find('>', open);
    const size_t nextOpen = text.find('<', open + 1);
    // A '<' with no '>' after it, or with another '<' coming first, is a plain character. In "a <
    // b <b>c</b>" the first one is shown, and the scan resumes right behind it and still finds the
    // bold tag.
    if (close == std::string_view::npos ||
        (nextOpen != std::string_view::npos && nextOpen < close)) {
      AppendText(runs, text.substr(open, 1), style);  // not a tag: shown as written
      i = open + 1;
      continue;
    }
    // A tag that ApplyTag refuses is shown whole, brackets included, in the current style.
    if (!ApplyTag(text.substr(open + 1, close - open - 1), style, runs))
      AppendText(runs, text.substr(open, close - open + 1), style);
    i = close + 1;
  }
  return runs;
}

std::string RichText::Plain(std::string_view text) {
  std::string out;
  // Sprite runs are built without text and so drop out, while refused tags stay in the result.
  for (const TextRun& run : Parse(text)) out += run.Text;
  return out;
}

namespace {
std::string& LanguageCode() {
  // Built on first use, so code that runs during static initialisation can already call it.
  static std::string code;
  return code;
}
}  // namespace

// The reference is to the one shared string, so a later Set changes what its holder reads.
const std::string& TextLanguage::Code() { return LanguageCode(); }
void TextLanguage::Set(std::string code) { LanguageCode() = std::move(code); }

void TextBody::SetText(std::string text) {
  // Setting the same text again keeps the parsed runs, so repeated calls cost no new parse.
  if (text == _text) return;
  _text = std::move(text);
  _runsStale = true;
}

void TextBody::SetRichTextEnabled(bool on) {
  if (on == _richText) return;
  _richText = on;
  _runsStale = true;
}

const std::vector<TextRun>& TextBody::Runs() const {
  // Parsing waits until the runs are asked for, so several changes in a row cost one parse. The
  // returned reference is to the cache, which the first call after a change refills.
  if (_runsStale) {
    if (_richText) {
      _runs = RichText::Parse(_text);
    } else {
      _runs.clear();
      // Empty text gives no runs at all, as RichText::Parse does. With markup off, other text
      // becomes one run with its tags shown as written.
      if (!_text.empty()) {
        TextRun plain;
        plain.Text = _text;
        _runs.push_back(std::move(plain));
      }
    }
    _runsStale = false;
  }
  return _runs;
}

}  // namespace dh
