#pragma once
// Number formatting for money and prices: above 1000 a value is written in
// thousands with "k" ("1.5k", "2k", "2.0k" for 1999); 1000 and below as the
// plain number. Decimals are separated as the player's language does it
// ("1,5k" in Russian).

#include <cstdint>
#include <string>

namespace dh {

class Text;
class TextMesh;

class TextExtension {
 public:
  // The formatted float: in thousands with one decimal ("0.0") unless it is
  // a whole multiple of 1000 ("0"), else its default text.
  static std::string NumberText(float value);
  // The formatted whole number, likewise.
  static std::string TextNumber(int32_t value);
  // A float's usual short text: seven significant digits with a point,
  // never localised ("32.5" for 32.500004), as statistics and the log carry it.
  static std::string DecimalText(float value);

  // Write the formatted number into a text; an absent text is skipped. The
  // dollar flag is kept for the callers and changes nothing.
  static void SetNumberText(Text* text, float value, bool needDollar = false);
  static void SetNumberRichText(Text* text, int32_t value, bool needDollar = false);
  static void SetNumberWorldText(TextMesh* text, int32_t value, bool needDollar = false);
};

}  // namespace dh
