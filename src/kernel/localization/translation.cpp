/*
 * Both methods walk the key table in Fields: one finds the list bound to a key, the other gives
 * each bound text its translation and font.
 */
#include "kernel/localization/translation.h"

#include "kernel/localization/localization.h"

namespace dh {

Translation::Texts* Translation::TextsOf(const std::string& key) {
  Texts* found = nullptr;
  Fields([&](const char* name, Texts& texts) {
    if (key == name) found = &texts;
  });
  return found;
}

void Translation::Start() {
  _lKode = Localization::LanguageCode();
  const std::string& font = _lKode == "RU" ? _rusFont : _baseFont;
  Fields([&](const char* key, Texts& texts) {
    for (const Ref<Text>& ref : texts) {
      // References that hold no text are skipped.
      if (Text* text = ref.Get()) {
        text->SetText(Localization::GetTranslation(key));
        text->SetFont(font);
      }
    }
  });
}

}  // namespace dh
